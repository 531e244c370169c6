// The one return in memory, and the text blocks of its two working
// definition tables, which nothing else names.
#include "store/return_in_memory.h"

namespace {

char g_menu_text_pool[kMenuTextPoolSize];
char g_form_text_block[kFormTextBlockSize];

}  // namespace

ReturnInMemory g_return{.store = {.resident_definition = -1},
                        .menu_tables = {.text_block = g_menu_text_pool,
                                        .text_block_size = kMenuTextPoolSize},
                        .form_tables = {.text_block = g_form_text_block,
                                        .text_block_size = kFormTextBlockSize}};
