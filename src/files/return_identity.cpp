/*
 * Defines the shared return identity and directory cache; blanking the identity leaves the cache
 * untouched.
 */
#include "files/return_identity.h"

#include "money/money.h"

ReturnIdentity g_return_id;
ReturnDirectory g_return_directory;

void blank_return_identity() {
  fill_text(g_return_id.name, ' ', 8);
  fill_text(g_return_id.description, ' ', 25);
}
