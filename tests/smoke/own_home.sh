# Sourced by the runs here: `own_home FOLDER` points HOME and the XDG folders
# into FOLDER/home (FOLDER being the run's own temporary folder, removed with
# it), so that the game's install record, a default player folder and the
# libraries' caches never land in the folders of whoever runs the tests; and
# clears the game's own variables.
own_home() {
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
