// Copying and moving a saved file when the disk fills up or the machine
// stops after any change: the return is never lost, and the TO name holds
// either its older file or the whole copy.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "files/file_maintenance.h"
#include "platform/dosfs.h"
#include "store/message_codes.h"
#include "store/store_fixture.h"
#include "support/temp_directory.h"

namespace {

TEST(FileCopy, EveryStopLeavesTheReturnOrItsWholeCopy) {
  const std::string contents(10000, 'r');
  for (int move = 0; move <= 1; ++move) {
    for (int limit = 0; limit < 8; ++limit) {
      for (int writes = 0; writes <= 1; ++writes) {
        SCOPED_TRACE("move " + std::to_string(move) + " limit " + std::to_string(limit) + " writes " +
                     std::to_string(writes));
        ScratchDirectory from_dir;
        ScratchDirectory to_dir(false);
        from_dir.write("SMITH.NY3", contents);
        to_dir.write("SMITH.NY3", "older");
        // Either the disk fills after `limit` writes, or the machine stops
        // after `limit` changes.
        (writes ? g_dos_writes_left : g_dos_changes_left) = limit;
        int result = copy_return_file(from_dir.dos("SMITH.NY3").c_str(), to_dir.dos("SMITH.NY3").c_str(), move);
        g_dos_writes_left = -1;
        g_dos_changes_left = -1;
        std::string to = to_dir.read("SMITH.NY3");
        std::string from = from_dir.read("SMITH.NY3");
        EXPECT_TRUE(to == "older" || to == contents);
        if (result == 0) {
          EXPECT_EQ(to, contents);
          EXPECT_EQ(from, move ? "" : contents);
        } else {
          EXPECT_EQ(from, contents);
          if (writes) {
            EXPECT_EQ(result, kMsgDisketteError);
            EXPECT_EQ(to, "older");
            EXPECT_EQ(leftover_temporaries(to_dir.host_root()), 0);
          }
        }
      }
    }
  }
}

// A link planted at the TO name is replaced by the copy; what it points
// at is never written.
TEST(FileCopy, ALinkAtTheToNameIsReplacedNotWrittenThrough) {
  ScratchDirectory from_dir;
  ScratchDirectory to_dir(false);
  from_dir.write("SMITH.NY3", "return");
  to_dir.write("victim", "not yours");
  ASSERT_EQ(symlink(to_dir.host("victim").c_str(), to_dir.host("SMITH.NY3").c_str()), 0);
  EXPECT_EQ(copy_return_file(from_dir.dos("SMITH.NY3").c_str(), to_dir.dos("SMITH.NY3").c_str(), 0), 0);
  EXPECT_EQ(to_dir.read("victim"), "not yours");
  EXPECT_EQ(to_dir.read("SMITH.NY3"), "return");
  EXPECT_EQ(leftover_temporaries(to_dir.host_root()), 0);
}

TEST(FileCopy, TwoNamesOfOneFileAreNotCopied) {
  ScratchDirectory dir;
  dir.write("SMITH.NY3", "return");
  std::string path = dir.dos("SMITH.NY3");
  std::string other = dir.dos(".\\smith.ny3");
  EXPECT_EQ(copy_return_file(path.c_str(), other.c_str(), 1), kCopySameFile);
  EXPECT_EQ(dir.read("SMITH.NY3"), "return");
  EXPECT_EQ(copy_return_file(dir.dos("NONE.NY3").c_str(), dir.dos("X\\NONE.NY3").c_str(), 0),
            kMsgCantOpenTaxFile);
  EXPECT_EQ(copy_return_file(path.c_str(), dir.dos("NO\\SUCH\\SMITH.NY3").c_str(), 0), kMsgCantCreateTaxFile);
}

TEST(FileCopy, RestoringRenamesTheBackupOverTheReturn) {
  ScratchDirectory dir;
  dir.write("SMITH.NY3", "new");
  dir.write("SMITH.BNY", "old");
  std::string directory = dir.dos("");
  directory.pop_back();  // no backslash after the directory
  EXPECT_EQ(restore_backup_file(directory.c_str(), "SMITH"), 0);
  EXPECT_EQ(dir.read("SMITH.NY3"), "old");
  EXPECT_EQ(dir.read("SMITH.BNY"), "");
  EXPECT_EQ(restore_backup_file(directory.c_str(), "SMITH"), kMsgDiskDriveError);
  EXPECT_EQ(dir.read("SMITH.NY3"), "old");
  EXPECT_EQ(delete_saved_file(dir.dos("SMITH.NY3").c_str()), 0);
  EXPECT_EQ(delete_saved_file(dir.dos("SMITH.NY3").c_str()), kMsgDiskDriveError);
}

}  // namespace
