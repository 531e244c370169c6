// Deleting forms from the return in memory: the check-mark list of copies,
// the refusal of the main form, the question, and a copy going with
// everything attached to it.
#include "screens/file_maintenance_menu.h"
#include "editor/return_fixture.h"
#include "files/return_identity.h"
#include "store/copy_table.h"
#include "store/return_in_memory.h"

namespace return_test {
namespace {

class DeleteForms : public ReturnFixture {};

TEST_F(DeleteForms, ACopyGoesWithWhatIsAttachedToItAfterYes) {
  // Form 9 hangs on form 5, which hangs on the main form; a statement on
  // the main form stays.
  ASSERT_GE(create_attached_copy(9), 1);
  int statement = support_of(0, kStatementLines[0]);
  ASSERT_GE(statement, 1);
  set_statement_row(statement, ref::f17::item_1_description, "INTEREST", ref::f17::item_1_amount, 5000);
  ASSERT_EQ(g_return.copies.last_copy, 3);
  g_return_id.saved = 1;
  // Rows: main form, form 5, form 9, the statement. Mark form 5 only.
  type({kKeyDown, kKeySpace, kKeyEnter, 'Y'});
  EXPECT_EQ(delete_forms(), 0);
  ASSERT_EQ(g_return.copies.last_copy, 1);
  EXPECT_EQ(g_return.copies.entries[1].form, 17);
  EXPECT_EQ(g_return.catalog[5].copy_count, 0);
  EXPECT_EQ(g_return.catalog[9].copy_count, 0);
  EXPECT_EQ(g_return.store.main_flags[kStatementLines[0]] & kLineCopyMask, 1);
  EXPECT_EQ(g_return_id.saved, 0);
}

TEST_F(DeleteForms, MainFormMarkedNoOrLeftListDeleteNothing) {
  ASSERT_GE(create_attached_copy(9), 1);
  struct Case {
    std::vector<KeyCode> keys;
    MessageCode result;
    const char* message;
  } cases[] = {
      {{kKeySpace, kKeySpace, kKeyEnter}, 0, "Can't delete main form"},  // main form and form 5
      {{kKeyDown, kKeySpace, kKeyEnter, 'N'}, 0, nullptr},
      {{kKeyDown, kKeySpace, kKeyEsc}, kMsgLeftByUser, nullptr},
  };
  for (const Case& c : cases) {
    g_keys.assign(c.keys.begin(), c.keys.end());
    g_messages_seen.clear();
    g_return_id.saved = 1;
    EXPECT_EQ(delete_forms(), c.result);
    EXPECT_EQ(g_return.copies.last_copy, 2);
    EXPECT_EQ(g_return_id.saved, 1);
    if (c.message) {
      EXPECT_TRUE(message_seen(c.message) || message_text() == c.message) << message_text();
    }
  }
}

}  // namespace
}  // namespace return_test
