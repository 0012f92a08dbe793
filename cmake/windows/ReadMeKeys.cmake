# The keys of the game as README.md's table under "How to play" gives them
# (| Menu | Command | Key | What it does |), as the lines of the Windows
# read-me, which is made from it (cmake/windows/MakeZip.cmake) and checked
# against it (tests/windows/check_zip.cmake).

# Sets `out` to the table as text, a line a row in its order: two spaces,
# the key in a column of its own, the command (or, where the row has none,
# the menu's name without its &), a colon, and what it does.
function(suslik_readme_keys readme out)
    file(READ ${readme} text)
    string(REPLACE ";" "<semicolon>" text "${text}") # (no list splits a row)
    string(REPLACE "\n" ";" lines "${text}")
    set(keys "")
    set(in_table OFF)
    foreach(line IN LISTS lines)
        if(line STREQUAL "| Menu | Command | Key | What it does |")
            set(in_table ON)
        elseif(in_table AND line MATCHES "^\\|---")
        elseif(in_table AND line MATCHES "^\\|([^|]+)\\|([^|]*)\\|([^|]+)\\|([^|]+)\\|$")
            foreach(column IN ITEMS 1 2 3 4)
                string(STRIP "${CMAKE_MATCH_${column}}" column${column})
            endforeach()
            set(command "${column2}")
            if(command STREQUAL "")
                string(REPLACE "&" "" command "${column1}")
            endif()
            set(key "${column3}       ")
            string(SUBSTRING "${key}" 0 7 key)
            string(APPEND keys "  ${key} ${command}: ${column4}\n")
        elseif(in_table)
            break()
        endif()
    endforeach()
    if(keys STREQUAL "")
        message(FATAL_ERROR "${readme} has no table of keys (| Menu | Command | Key | What it does |)")
    endif()
    string(REPLACE "<semicolon>" ";" keys "${keys}")
    set(${out} "${keys}" PARENT_SCOPE)
endfunction()
