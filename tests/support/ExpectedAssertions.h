#pragma once

// A failed assertion in the game's code fails the test that set it off (the
// test main tells the assertion helper so). A test that sets one off on
// purpose (the helper's own test, content whose fault the assertion's line
// reports) says so for a scope with one of these: there they are counted.
class ExpectedAssertions {
public:
    ExpectedAssertions();
    ~ExpectedAssertions();
    ExpectedAssertions(const ExpectedAssertions&) = delete;
    ExpectedAssertions& operator=(const ExpectedAssertions&) = delete;

    // Assertions set off since this scope began.
    int Count() const;

    // For the test main: true, and the assertion counted, while any such
    // scope is open (in any thread, as the game's threads assert too).
    static bool Take();

private:
    int m_before;
};
