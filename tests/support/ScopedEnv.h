/*
 * Two scope guards for environment variables: the constructor remembers the previous value, or
 * that there was none, and the destructor puts it back, through POSIX setenv and unsetenv.
 */
#pragma once
#include <cstdlib>
#include <string>

// Sets an environment variable for one scope and puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name)
    {
        // The old value is copied into a string at once, because setenv may invalidate the pointer
        // that getenv returned.
        const char* old = getenv(name);
        m_had = old != nullptr;
        if (old)
            m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name, m_old;
    // m_had tells a variable set to an empty value apart from one that was not set at all.
    bool m_had = false;
};

// Removes an environment variable for one scope.
class ScopedUnset {
public:
    explicit ScopedUnset(const char* name) : m_name(name)
    {
        const char* old = getenv(name);
        m_had = old != nullptr;
        if (old)
            m_old = old;
        unsetenv(name);
    }
    ~ScopedUnset()
    {
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
    }
    ScopedUnset(const ScopedUnset&) = delete;
    ScopedUnset& operator=(const ScopedUnset&) = delete;

private:
    std::string m_name, m_old;
    bool m_had = false;
};
