# CMake generated Testfile for 
# Source directory: /work/wt/build
# Build directory: /work/wt/build/clang
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("data")
subdirs("tests")
