// The command line: every option that takes a value is walked through the
// ways its value can be missing, and each value's meaning is held at its
// bounds.
#include "app/GameArguments.h"
#include "sim/SIM_Scenario.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
struct Parsed {
    GameArguments args;
    GameArguments::Outcome outcome = GameArguments::Outcome::RUN;
    std::string error;
};

Parsed Parse(const std::vector<std::string>& given)
{
    std::vector<const char*> argv{"quillomar"};
    for (const std::string& a : given)
        argv.push_back(a.c_str());
    Parsed run;
    run.outcome = run.args.Parse(static_cast<int>(argv.size()), argv.data(), &run.error);
    return run;
}

bool Takes(const std::string& option, const std::string& value)
{
    return Parse({option, value}).outcome == GameArguments::Outcome::RUN;
}
} // namespace

// Every option with a value, walked from the parser's own list: left out at
// the end, given as an empty text, or followed by another option, it is
// named with what it needs, and the game does not start.
TEST(GameArguments, EveryOptionWithAValueSaysWhatItNeedsWhenTheValueIsMissingOrEmpty)
{
    size_t withValue = 0;
    for (const GameArguments::Option& option : GameArguments::Options()) {
        SCOPED_TRACE(option.name);
        if (!option.value) {
            const Parsed alone = Parse({option.name});
            EXPECT_EQ(alone.outcome, option.outcome);
            EXPECT_EQ(alone.error, "");
            continue;
        }
        ++withValue;
        ASSERT_NE(option.needs, nullptr);
        const std::string needs = std::string(": it needs ") + option.needs;
        const Parsed last = Parse({option.name});
        EXPECT_EQ(last.outcome, GameArguments::Outcome::WRONG);
        EXPECT_EQ(last.error, std::string(option.name) + " has no value" + needs);
        const Parsed empty = Parse({option.name, ""});
        EXPECT_EQ(empty.outcome, GameArguments::Outcome::WRONG);
        EXPECT_EQ(empty.error, std::string(option.name) + " is given an empty value" + needs);
        // "--user-dir --headless" is a folder left out, not a folder named so.
        const Parsed followed = Parse({option.name, "--headless", "--frames", "5"});
        EXPECT_EQ(followed.outcome, GameArguments::Outcome::WRONG);
        EXPECT_EQ(followed.error, std::string(option.name) + " has no value (--headless is an option)" + needs);
        // Where it stands among others makes no difference.
        const Parsed between = Parse({"--headless", option.name, "", "--frames", "5"});
        EXPECT_EQ(between.error, empty.error);
    }
    EXPECT_EQ(withValue, 10u) << "a new option with a value is walked here too";

    // The three the players met: each told what is wrong, none opens a game.
    EXPECT_EQ(Parse({"--seed"}).error, "--seed has no value: it needs a whole number above 0");
    EXPECT_EQ(Parse({"--battle", ""}).error,
              "--battle is given an empty value: it needs SCENARIO[:easy|medium|hard]");
    EXPECT_EQ(Parse({"--user-dir", ""}).error, "--user-dir is given an empty value: it needs a folder");
    EXPECT_EQ(GameArguments::kUsageStatus, 2);
}

TEST(GameArguments, UnknownOptionsAndTheFirstStopInOrder)
{
    const Parsed unknown = Parse({"--frames", "3", "--nope"});
    EXPECT_EQ(unknown.outcome, GameArguments::Outcome::WRONG);
    EXPECT_EQ(unknown.error, "Unknown option: --nope");
    // A control byte on the command line is not sent to the terminal.
    EXPECT_EQ(Parse({"--\x1b[2J"}).error, "Unknown option: --?[2J");
    EXPECT_EQ(Parse({"--seed", "x\x1b"}).error, "--seed x?: it needs a whole number above 0");
    EXPECT_EQ(Parse({"--version", "--nope"}).outcome, GameArguments::Outcome::VERSION);
    EXPECT_EQ(Parse({"--nope", "--version"}).outcome, GameArguments::Outcome::WRONG);
    EXPECT_EQ(Parse({"-h"}).outcome, GameArguments::Outcome::HELP);
    EXPECT_EQ(Parse({"--help"}).outcome, GameArguments::Outcome::HELP);
    EXPECT_EQ(Parse({}).outcome, GameArguments::Outcome::RUN);
    // A fleet is read only for a battle from the command line: alone it is
    // refused, not left unread without a word.
    EXPECT_EQ(Parse({"--fleet", "mine.txt"}).error, "--fleet needs --battle: it is the player's fleet in that battle");
    EXPECT_EQ(Parse({"--fleet", "mine.txt", "--deploy", "scenario1"}).outcome, GameArguments::Outcome::WRONG);
    EXPECT_EQ(Parse({"--fleet", "mine.txt", "--battle", "scenario1"}).outcome, GameArguments::Outcome::RUN);

    // The usage names every option, with its value.
    const std::string usage = GameArguments::Usage();
    for (const GameArguments::Option& option : GameArguments::Options())
        EXPECT_NE(usage.find(std::string("[") + option.name + (option.value ? std::string(" ") + option.value : "") +
                             "]"),
                  std::string::npos)
            << option.name;
}

// Each value is held to what it means, at its own bounds.
TEST(GameArguments, ValuesAreReadByWhatTheyMean)
{
    for (const char* frames : {"--frames", "--screenshot-at"}) {
        EXPECT_TRUE(Takes(frames, "0")) << frames;
        EXPECT_TRUE(Takes(frames, "100000000")) << frames;
        EXPECT_FALSE(Takes(frames, "100000001")) << frames;
        EXPECT_FALSE(Takes(frames, "-1")) << frames;
        EXPECT_FALSE(Takes(frames, "12x")) << frames;
        EXPECT_FALSE(Takes(frames, "99999999999999999999")) << frames;
    }
    EXPECT_EQ(Parse({"--frames", "100000000"}).args.frames, 100000000);
    EXPECT_EQ(Parse({"--screenshot-at", "0"}).args.screenshotFrame, 0);
    EXPECT_EQ(Parse({}).args.screenshotFrame, -1) << "no screenshot unless asked";

    EXPECT_FALSE(Takes("--seed", "0"));
    EXPECT_EQ(Parse({"--seed", "1"}).args.start.seed, 1u);
    EXPECT_EQ(Parse({"--seed", "18446744073709551615"}).args.start.seed, 18446744073709551615ull);
    EXPECT_FALSE(Takes("--seed", "18446744073709551616"));
    EXPECT_FALSE(Takes("--seed", "-1")) << "not wrapped round to a huge seed";
    EXPECT_FALSE(Takes("--seed", "+5"));
    EXPECT_FALSE(Takes("--seed", "5 "));

    EXPECT_FALSE(Takes("--frame-ms", "0"));
    EXPECT_FLOAT_EQ(Parse({"--frame-ms", "0.5"}).args.frameMs, 0.5f);
    EXPECT_FLOAT_EQ(Parse({"--frame-ms", "1000"}).args.frameMs, 1000.0f);
    EXPECT_FALSE(Takes("--frame-ms", "1000.01"));
    EXPECT_FALSE(Takes("--frame-ms", "nan"));
    EXPECT_FALSE(Takes("--frame-ms", "-3"));

    const Parsed battle = Parse({"--battle", "scenario1:hard"});
    EXPECT_EQ(battle.outcome, GameArguments::Outcome::RUN);
    EXPECT_EQ(battle.args.battle, "scenario1:hard");
    EXPECT_EQ(battle.args.battleRequest.scenario, "scenario1");
    EXPECT_EQ(battle.args.battleRequest.difficulty, SIM_Scenario::HARD);
    EXPECT_EQ(Parse({"--battle", "scenario1"}).args.battleRequest.difficulty, SIM_Scenario::EASY);
    EXPECT_EQ(Parse({"--battle", ":easy"}).error, "--battle :easy: it needs SCENARIO[:easy|medium|hard]");
    EXPECT_FALSE(Takes("--battle", "scenario1:insane"));

    const Parsed all = Parse({"--user-dir", "u", "--data-dir", "d", "--fleet", "f", "--battle", "b", "--headless", "-editor",
                           "--ready-signal", "--edit-ai-fleet", "s"});
    ASSERT_EQ(all.outcome, GameArguments::Outcome::RUN) << all.error;
    EXPECT_EQ(all.args.start.userDir, "u");
    EXPECT_EQ(all.args.dataDir, "d");
    EXPECT_EQ(all.args.fleet, "f");
    EXPECT_TRUE(all.args.start.headless);
    EXPECT_TRUE(all.args.start.editor);
    EXPECT_TRUE(all.args.readySignal);
    EXPECT_EQ(all.args.deploy, "s");
    EXPECT_TRUE(all.args.editAIFleet);
    const Parsed deploy = Parse({"--deploy", "s"});
    EXPECT_EQ(deploy.args.deploy, "s");
    EXPECT_FALSE(deploy.args.editAIFleet);
}
