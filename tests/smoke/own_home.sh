# Sourced by the runs here: `own_home FOLDER` points HOME and the XDG folders
# into FOLDER/home (FOLDER being the run's own temporary folder, removed with
# it), so that the game's install record, a default player folder and the
# libraries' caches never land in the folders of whoever runs the tests; and
# clears the game's own variables.
#
# It also fails the run when a game it started set off an assertion: when
# the run ends, every debug.txt and errors.txt in a debug folder below the
# folders given to own_home (and to logs_in) is read, and an assertion line
# there is printed and turns the run's status to 1. own_home takes the run's
# EXIT trap for that, and runs the trap the run set before (held in
# qlm_cleanup: a run that needs another cleanup after own_home sets that
# rather than a trap). In a subshell it only sets the home: the run around it
# reads the logs, which must then lie below that run's own folders.
qlm_log_folders=()
qlm_cleanup=""
qlm_trap_taken=""
logs_in() { qlm_log_folders+=("$@"); }
# Prints the assertion lines of the games' logs; false when there are any.
# Regular files only: a run may have put a link or a FIFO where a log goes.
no_assertions() {
    local found
    [ ${#qlm_log_folders[@]} -gt 0 ] || return 0
    found=$(find "${qlm_log_folders[@]}" -path '*/debug/*' -type f \( -name debug.txt -o -name errors.txt \) \
        -exec grep -H "Assertion failure:filename:" {} + 2>/dev/null)
    [ -z "$found" ] && return 0
    echo "FAILED: a game of this run set off an assertion:"
    echo "$found" | head -n 20
    return 1
}
# The EXIT trap the run has set (its command), kept to run after the check.
qlm_take_trap() {
    eval "set -- $(trap -p EXIT)"
    [ $# -ge 3 ] && qlm_cleanup="$3"
    trap qlm_end_run EXIT
}
qlm_end_run() {
    local status=$?
    no_assertions || [ $status -ne 0 ] || status=1
    eval "$qlm_cleanup"
    exit $status
}
own_home() {
    logs_in "$1"
    if [ -z "$qlm_trap_taken" ] && [ "$BASH_SUBSHELL" -eq 0 ]; then
        qlm_trap_taken=1
        qlm_take_trap
    fi
    local h="$1/home"
    export HOME="$h" XDG_DATA_HOME="$h/.local/share" XDG_CONFIG_HOME="$h/.config" \
        XDG_CACHE_HOME="$h/.cache" XDG_STATE_HOME="$h/.local/state" XDG_RUNTIME_DIR="$h/run"
    # None of the game's own variables (QLM_SERVER_URL, QLM_USER_DIR,
    # QLM_DATA_DIR, the benchmark's, ...) that the shell running the tests may
    # set: every QLM_ variable goes but the knobs of these runs and of the
    # test programs they start (tests/TestMain.cpp keeps the same ones).
    local name
    for name in $(compgen -v QLM_); do
        case "$name" in
        QLM_READY_DEADLINE | QLM_KEEP_WORK | QLM_FAILED_DIR | QLM_IN_OWN_DISPLAY) ;;
        QLM_TEST_* | QLM_IMAGE_OUT | QLM_KEEP_SHOTS | QLM_SAVE_SHOTS | QLM_TEXT_DUMP | QLM_TEXTFIT_DUMP) ;;
        QLM_LESSON_DUMP | QLM_X11_CLOSE) ;;
        *) unset "$name" ;;
        esac
    done
    # An error box would wait for a click nobody makes: the error is printed.
    export QLM_NO_ERROR_BOX=1
    mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}
