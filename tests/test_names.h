#pragma once

#include <cctype>
#include <string>
#include <string_view>

// A test name made of a case's sentence: "a new timer is disabled" becomes
// "a_new_timer_is_disabled".
inline std::string testName(std::string_view sentence)
{
    std::string name;
    for (const char c : sentence)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}
