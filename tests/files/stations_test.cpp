// Two stations on one data folder: the lock a loaded return holds on its
// file, how the lock follows the file through every save, a return held by
// another station loaded for viewing only, and the save's question over a
// file that changed behind the return's back.
#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <thread>

#include "files_fixture.h"
#include "platform/file_lock.h"

namespace files_test {
namespace {

std::string station_return(const std::string& description, const std::string& name) {
  std::string value = padded(name, 10) + '\0';
  return ReturnBytes()
      .header(description)
      .copy({.form = 1, .description = "Main return"})
      .line(kMainName, kA, 0, value)
      .results()
      .bytes();
}

// The roads of a save that keeps a backup: swapping the two files, or
// copying the old one where the file system cannot swap.
class Stations : public FilesTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    g_dos_exchange_unsupported = GetParam() ? 1 : 0;
    original_ = station_return("SMITH RETURN", "JOHN SMITH");
    theirs_ = station_return("CHANGED ELSEWHERE", "MARY SMITH");
    older_backup_ = station_return("OLDER BACKUP", "OLD SMITH");
    // What this station saves: the original with its own description.
    put_files();
    ASSERT_EQ(load_mine(), 1);
    set_name("MINE");
    ASSERT_EQ(store_return(data_dir().c_str()), 0);
    mine_ = dir_.read("MINE.NY3");
    std::filesystem::remove(dir_.host("MINE.NY3"));
    reset_return();
  }
  void TearDown() override {
    unlock_station_file(&other_);
    g_dos_exchange_unsupported = 0;
    FilesTest::TearDown();
  }

  void put_files() {
    dir_.write("SMITH.NY3", original_);
    dir_.write("SMITH.BNY", older_backup_);
  }
  // Loads SMITH and changes its description, as the user would.
  int load_mine() {
    if (!load("SMITH")) return 0;
    copy_text(g_return_id.description, padded("MY CHANGES", 25).c_str(), 25);
    return 1;
  }
  // What another station finds when it tries to take the file.
  int other_station_lock(const char* name) {
    unlock_station_file(&other_);
    int result = lock_station_file(dir_.dos(name).c_str(), &other_);
    if (result != kLockTaken) other_ = kNoStationLock;
    unlock_station_file(&other_);
    return result;
  }
  bool exists(const char* name) const { return std::filesystem::exists(dir_.host(name)); }

  std::string original_, theirs_, older_backup_, mine_;
  StationLock other_ = kNoStationLock;
};

INSTANTIATE_TEST_SUITE_P(Roads, Stations, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Copying" : "Swapping";
                         });

TEST_P(Stations, ALoadedReturnIsHeldUntilItLeavesMemory) {
  ASSERT_EQ(load_mine(), 1);
  EXPECT_EQ(g_return_file.in_use_elsewhere, 0);
  EXPECT_EQ(other_station_lock("SMITH.NY3"), kLockInUse);
  reset_return();
  EXPECT_EQ(other_station_lock("SMITH.NY3"), kLockTaken);
}

TEST_P(Stations, TheLockFollowsTheSavedFile) {
  for (KeyCode choice : {'1', '2'}) {
    SCOPED_TRACE(static_cast<char>(choice));
    put_files();
    ASSERT_EQ(load_mine(), 1);
    type_keys({choice});
    ASSERT_EQ(store_return(data_dir().c_str()), 0) << message_text();
    EXPECT_EQ(dir_.read("SMITH.NY3"), mine_);
    EXPECT_EQ(other_station_lock("SMITH.NY3"), kLockInUse);
    EXPECT_EQ(other_station_lock("SMITH.BNY"), kLockTaken);
    // A second save over its own last save is no change behind its back.
    type_keys({'2'});
    ASSERT_EQ(store_return(data_dir().c_str()), 0) << message_text();
    EXPECT_EQ(screen_text(11, 15, 52).find("changed"), std::string::npos);
    EXPECT_EQ(other_station_lock("SMITH.NY3"), kLockInUse);
  }
  // Saved under another name, the return holds that file and lets the old
  // one go.
  set_name("JONES");
  ASSERT_EQ(store_return(data_dir().c_str()), 0) << message_text();
  EXPECT_EQ(other_station_lock("JONES.NY3"), kLockInUse);
  EXPECT_EQ(other_station_lock("SMITH.NY3"), kLockTaken);
}

// Another station tries to take the return's name all through many saves:
// the file under the name is locked before the rename gives it the name,
// and the old one is let go only after, so it never succeeds.
TEST_P(Stations, NoOtherStationTakesTheReturnDuringASave) {
  ASSERT_EQ(load_mine(), 1);
  std::string path = dir_.dos("SMITH.NY3");
  std::atomic<bool> saving{true};
  std::atomic<int> taken{0};
  std::atomic<int> tries{0};
  std::thread other([&] {
    while (saving) {
      StationLock lock;
      if (lock_station_file(path.c_str(), &lock) == kLockTaken) {
        ++taken;
        unlock_station_file(&lock);
      }
      ++tries;
    }
  });
  for (int i = 0; i < 60; ++i) {
    if (MessageCode error = save_return_to(data_dir().c_str(), "SMITH", i % 2)) {
      ADD_FAILURE() << "save " << i << ": " << error;
      break;
    }
  }
  saving = false;
  other.join();
  EXPECT_EQ(taken, 0) << "of " << tries << " tries";
  EXPECT_GT(tries, 0);
}

TEST_P(Stations, AReturnHeldElsewhereIsOnlyViewed) {
  ASSERT_EQ(lock_station_file(dir_.dos("SMITH.NY3").c_str(), &other_), kLockTaken);
  ASSERT_EQ(load_mine(), 1);
  EXPECT_EQ(g_return_file.in_use_elsewhere, 1);
  EXPECT_EQ(g_return_id.name, std::string("SMITH   "));
  // Refused before any question, whichever way it is saved.
  type_keys({'1'});
  EXPECT_EQ(store_return(data_dir().c_str()), kMsgReturnInUse);
  EXPECT_EQ(message_text(), "Return in use at another station");
  EXPECT_EQ(g_keys.size(), 1u);
  EXPECT_EQ(save_return_to(data_dir().c_str(), "SMITH", 1, 1), kMsgReturnInUse);
  // A new return of that name may not replace it either.
  reset_return();
  begin_new_return(1);
  EXPECT_EQ(save_return_to(data_dir().c_str(), "SMITH", 0), kMsgReturnInUse);
  EXPECT_EQ(dir_.read("SMITH.NY3"), original_);
  EXPECT_EQ(dir_.read("SMITH.BNY"), older_backup_);
  EXPECT_FALSE(exists("SMITH.$$$"));
  EXPECT_FALSE(exists("SMITH.$$B"));

  // Once the other station lets go, the unchanged file is saved over after
  // the plain question, and this station holds the new file.
  ASSERT_EQ(load_mine(), 1);
  unlock_station_file(&other_);
  type_keys({'1'});
  ASSERT_EQ(store_return(data_dir().c_str()), 0) << message_text();
  EXPECT_EQ(dir_.read("SMITH.NY3"), mine_);
  EXPECT_EQ(dir_.read("SMITH.BNY"), original_);
  EXPECT_EQ(g_return_file.in_use_elsewhere, 0);
  EXPECT_EQ(other_station_lock("SMITH.NY3"), kLockInUse);
}

// How another program may change the file behind the return's back.
enum Change { kTouched, kRewrittenInPlace, kReplaced };

struct ChangedCase {
  const char* what;
  KeyCode key;
  MessageCode result;  // store_return's
  bool theirs_kept_as_backup;
};

TEST_P(Stations, AFileChangedBehindTheReturnsBackIsAskedAbout) {
  const ChangedCase answers[] = {
      {"1 keeps theirs as the backup and saves mine", '1', 0, true},
      {"2 replaces theirs", '2', 0, false},
      {"3 does not save", '3', kMsgLeftByUser, false},
      {"Esc does not save", kKeyEsc, kMsgLeftByUser, false},
  };
  for (Change change : {kTouched, kRewrittenInPlace, kReplaced}) {
    for (const ChangedCase& c : answers) {
      SCOPED_TRACE(std::string(c.what) + ", change " + std::to_string(change));
      put_files();
      ASSERT_EQ(load_mine(), 1);
      // The lock only keeps out those who ask for it.
      std::string now_there = change == kTouched ? original_ : theirs_;
      if (change == kTouched) {
        struct timespec later[2] = {{0, UTIME_OMIT}, {1000000000, 123456789}};
        ASSERT_EQ(utimensat(AT_FDCWD, dir_.host("SMITH.NY3").c_str(), later, 0), 0);
      } else if (change == kRewrittenInPlace) {
        dir_.write("SMITH.NY3", theirs_);
      } else {
        dir_.write("OTHER.TMP", theirs_);
        std::filesystem::rename(dir_.host("OTHER.TMP"), dir_.host("SMITH.NY3"));
      }
      // Headless, the save is refused with its message and changes nothing.
      EXPECT_EQ(save_return_to(data_dir().c_str(), "SMITH", 1), kMsgReturnChanged);
      EXPECT_EQ(dir_.read("SMITH.NY3"), now_there);

      type_keys({c.key});
      g_bells = 0;
      EXPECT_EQ(store_return(data_dir().c_str()), c.result);
      const bool saved = c.result == 0;
      EXPECT_EQ(screen_text(11, 15, 52).find("The return on the disk changed since it was read"), 2u)
          << screen_text(11, 15, 52);
      EXPECT_EQ(dir_.read("SMITH.NY3"), saved ? mine_ : now_there);
      EXPECT_EQ(dir_.read("SMITH.BNY"), c.theirs_kept_as_backup ? now_there : older_backup_);
      EXPECT_FALSE(exists("SMITH.$$$"));
      EXPECT_FALSE(exists("SMITH.$$B"));
      EXPECT_EQ(g_bells, c.key == kKeyEsc ? 1 : 0);
      // Saved, the file is this station's own again: no more questions.
      if (saved) {
        EXPECT_EQ(check_save_target(data_dir().c_str(), "SMITH"), 0);
        EXPECT_EQ(other_station_lock("SMITH.NY3"), kLockInUse);
      } else {
        EXPECT_EQ(check_save_target(data_dir().c_str(), "SMITH"), kMsgReturnChanged);
      }
    }
  }
}

}  // namespace
}  // namespace files_test
