/*
 * Reads the game's command line into GameArguments and builds its usage text, both from one static
 * table of options. Parse walks argv, looks each word up in the table, takes the next word as the
 * value where the row names one, and passes it to the row's take function, which stores it or
 * refuses it. The first refusal, unknown word or asking row (--version, --help) ends the walk.
 * Numbers must be read whole, so trailing text, overflow or a sign the option does not allow is
 * refused rather than cut short.
 */
#include "app/GameArguments.h"

#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {
// The top of both frame options' range; it is the same figure their needs text names.
constexpr int kMaxFrames = 100000000;

// False, leaving out untouched, unless the whole text is one base-10 number in 0..kMaxFrames:
// "12x" stops at 'x', "-3" is below 0, and a number past long's range sets ERANGE.
bool ReadFrameCount(const std::string& text, int& out)
{
    char* end = nullptr;
    // strtol sets errno only on failure, so it is cleared first; a stale ERANGE would refuse a
    // good number.
    errno = 0;
    const long v = strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end || errno == ERANGE || v < 0 || v > kMaxFrames)
        return false;
    out = static_cast<int>(v);
    return true;
}

// An exact, case-sensitive match on the name; the pointer is into the static table, so it stays
// good for the whole run.
const GameArguments::Option* Find(const std::string& name)
{
    for (const GameArguments::Option& option : GameArguments::Options())
        if (name == option.name)
            return &option;
    return nullptr;
}
} // namespace

const std::vector<GameArguments::Option>& GameArguments::Options()
{
    using A = GameArguments;
    // Built once, on first use. This order is the usage text's order, and each captureless lambda
    // converts to the row's function pointer.
    static const std::vector<Option> options = {
        {"--user-dir", "DIR", "a folder",
         [](A& a, const std::string& v) {
             a.start.userDir = v;
             return true;
         }},
        {"--data-dir", "DIR", "the folder that holds data/",
         [](A& a, const std::string& v) {
             a.dataDir = v;
             return true;
         }},
        {"--frames", "N", "a whole number 0..100000000",
         [](A& a, const std::string& v) { return ReadFrameCount(v, a.frames); }},
        {"--screenshot-at", "FRAME", "a frame number 0..100000000",
         [](A& a, const std::string& v) { return ReadFrameCount(v, a.screenshotFrame); }},
        {"--headless", nullptr, nullptr,
         [](A& a, const std::string&) {
             a.start.headless = true;
             return true;
         }},
        {"-editor", nullptr, nullptr,
         [](A& a, const std::string&) {
             a.start.editor = true;
             return true;
         }},
        {"--battle", "SCENARIO[:easy|medium|hard]", "SCENARIO[:easy|medium|hard]",
         [](A& a, const std::string& v) {
             // The text is kept even when the parse refuses it; the refusal still makes Parse
             // answer WRONG.
             a.battle = v;
             return BattleLauncher::ParseRequest(v, a.battleRequest);
         }},
        {"--fleet", "FILE", "a deployed-fleet file",
         [](A& a, const std::string& v) {
             a.fleet = v;
             return true;
         }},
        {"--frame-ms", "MS", "milliseconds above 0, at most 1000",
         [](A& a, const std::string& v) {
             char* end = nullptr;
             const double ms = strtod(v.c_str(), &end);
             // !(ms > 0.0) also refuses the NaN that strtod reads from "nan", since a NaN fails
             // every comparison; "inf" fails the upper bound.
             if (end == v.c_str() || *end || !(ms > 0.0) || ms > 1000.0)
                 return false;
             a.frameMs = static_cast<float>(ms);
             return true;
         }},
        {"--deploy", "SCENARIO", "a scenario's name",
         [](A& a, const std::string& v) {
             a.deploy = v;
             return true;
         }},
        {"--edit-ai-fleet", "SCENARIO", "a scenario's name (with -editor)",
         [](A& a, const std::string& v) {
             // This shares deploy with --deploy, so whichever of the two comes later on the line
             // sets the scenario.
             a.deploy = v;
             a.editAIFleet = true;
             return true;
         }},
        // 0 is the game's "seed from the clock": a seed given is above it.
        {"--seed", "N", "a whole number above 0",
         [](A& a, const std::string& v) {
             char* end = nullptr;
             errno = 0;
             const unsigned long long seed = strtoull(v.c_str(), &end, 10);
             // strtoull accepts "-1" by negating it as unsigned, which gives a huge seed, so a
             // leading sign is refused outright.
             if (end == v.c_str() || *end || v[0] == '-' || v[0] == '+' || errno == ERANGE || seed == 0)
                 return false;
             a.start.seed = static_cast<uint64_t>(seed);
             return true;
         }},
        {"--ready-signal", nullptr, nullptr,
         [](A& a, const std::string&) {
             a.readySignal = true;
             return true;
         }},
        {"--version", nullptr, nullptr, [](A&, const std::string&) { return true; }, Outcome::VERSION},
        {"--help", nullptr, nullptr, [](A&, const std::string&) { return true; }, Outcome::HELP},
        {"-h", nullptr, nullptr, [](A&, const std::string&) { return true; }, Outcome::HELP},
    };
    return options;
}

GameArguments::Outcome GameArguments::Parse(int argc, const char* const* argv, std::string* error)
{
    auto wrong = [error](std::string line) {
        if (error)
            *error = std::move(line);
        return Outcome::WRONG;
    };
    // argv[0] is the program's name. An asking row returns at once, so later words go unread:
    // "--help --bogus" asks for help, while "--bogus --help" is WRONG.
    for (int i = 1; i < argc && argv && argv[i]; ++i) {
        const std::string name = argv[i];
        const Option* option = Find(name);
        if (!option)
            return wrong("Unknown option: " + ShownOnTerminal(name));
        if (!option->value) {
            option->take(*this, std::string());
            if (option->outcome != Outcome::RUN)
                return option->outcome;
            continue;
        }
        // The next argument is the value, unless there is none or it is one
        // of the options: then the value was left out.
        if (i + 1 >= argc || !argv[i + 1])
            return wrong(StrFormat("%s has no value: it needs %s", option->name, option->needs));
        const std::string value = argv[++i];
        // A value spelled like an option is taken as a value that was left out, so "--user-dir
        // --headless" is refused.
        if (Find(value))
            return wrong(
                StrFormat("%s has no value (%s is an option): it needs %s", option->name, value.c_str(), option->needs));
        if (value.empty())
            return wrong(StrFormat("%s is given an empty value: it needs %s", option->name, option->needs));
        if (!option->take(*this, value))
            return wrong(StrFormat("%s %s: it needs %s", option->name, ShownOnTerminal(value).c_str(), option->needs));
    }
    // The fleet is the player's in a battle from the command line: alone it
    // would be left unread without a word.
    if (!fleet.empty() && battle.empty())
        return wrong("--fleet needs --battle: it is the player's fleet in that battle");
    return Outcome::RUN;
}

std::string GameArguments::Usage()
{
    // A wrapped line gets this indent less one space, and the item's own leading space makes up
    // the difference, so each '[' lines up after the 16 characters of "Usage: quillomar".
    const std::string indent = "                 ";
    std::string out = "Usage: quillomar";
    size_t lineStart = 0;
    for (const Option& option : Options()) {
        const std::string item =
            std::string(" [") + option.name + (option.value ? std::string(" ") + option.value : "") + "]";
        // Wraps before an item that would take the current line past 100 characters; an item on a
        // fresh line is added even if it is longer on its own.
        if (out.size() - lineStart + item.size() > 100) {
            out += "\n";
            lineStart = out.size();
            out += indent.substr(1);
        }
        out += item;
    }
    return out + "\n";
}
