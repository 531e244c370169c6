# CMake generated Testfile for 
# Source directory: /work/wt/build/tests
# Build directory: /work/wt/build/clang/tests
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/build/clang/tests/app_tests[1]_include.cmake")
include("/work/wt/build/clang/tests/calc_tests[1]_include.cmake")
include("/work/wt/build/clang/tests/datac_tests[1]_include.cmake")
include("/work/wt/build/clang/tests/editor_tests[1]_include.cmake")
include("/work/wt/build/clang/tests/files_tests[1]_include.cmake")
include("/work/wt/build/clang/tests/forms_tests[1]_include.cmake")
include("/work/wt/build/clang/tests/money_tests[1]_include.cmake")
include("/work/wt/build/clang/tests/platform_tests[1]_include.cmake")
include("/work/wt/build/clang/tests/settings_tests[1]_include.cmake")
include("/work/wt/build/clang/tests/store_tests[1]_include.cmake")
include("/work/wt/build/clang/tests/tools_tests[1]_include.cmake")
include("/work/wt/build/clang/tests/ui_tests[1]_include.cmake")
add_test([=[tmux_main_menu]=] "bash" "/work/wt/build/tests/tmux/main_menu.sh" "/work/wt/build/clang/program")
set_tests_properties([=[tmux_main_menu]=] PROPERTIES  _BACKTRACE_TRIPLES "/work/wt/build/tests/CMakeLists.txt;48;add_test;/work/wt/build/tests/CMakeLists.txt;0;")
add_test([=[tmux_editor_keys]=] "bash" "/work/wt/build/tests/tmux/editor_keys.sh" "/work/wt/build/clang/program")
set_tests_properties([=[tmux_editor_keys]=] PROPERTIES  _BACKTRACE_TRIPLES "/work/wt/build/tests/CMakeLists.txt;50;add_test;/work/wt/build/tests/CMakeLists.txt;0;")
add_test([=[tmux_editor_entry]=] "bash" "/work/wt/build/tests/tmux/editor_entry.sh" "/work/wt/build/clang/program")
set_tests_properties([=[tmux_editor_entry]=] PROPERTIES  _BACKTRACE_TRIPLES "/work/wt/build/tests/CMakeLists.txt;52;add_test;/work/wt/build/tests/CMakeLists.txt;0;")
