/* fc14_error_text called as a C program may call it: with any int at all, which C lets an
 * enumeration hold. (A C++ caller could not even make most of these values.) */
#include <fc14/fc14.h>

const char* error_text_of_int(int value) { return fc14_error_text((fc14_result)value); }
