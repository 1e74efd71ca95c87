// Passwords: the change with verification, the system-user pick with its password
// check, and the manager password prompt on the bottom row.
//
// A password is stored as its check value (PasswordCheckValue in crc32.h); a stored
// 0 means no password.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/config/config_record.h"
#include "foundation/ui/screen.h"

namespace zpm {

// The speaker steps from 440 Hz to 880 Hz, holds 880 Hz for 50 ms and goes silent.
void ErrorSweep(Screen& screen);

// Asks for a new password at (column, row), typed twice when verify is set. Enter
// on an empty first entry gives the empty password. Esc or a time-out keeps the old
// password and ends with key 27; without verify an Esc leaves the result empty, as
// its callers expect. Two different entries show "Passwords do not match" and, like
// Esc, keep the old password and end with key 27. The key that ended it is also the last_field_key.
UiKey ChangePassword(Screen& screen, int column, int row, int width, bool show_help, bool verify,
                     std::string& password);

// Who logs in: mode 0 the manager's look, mode 1 the setup program's.
enum class PickMode { kManager = 0, kSetup = 1 };

struct UserPick {
  bool cancelled = false;
  bool restricted = false;  // the user's access level is below the required one
  int selected = 0;         // entry 1..10, 0 when nobody was picked
  bool operator==(const UserPick&) const = default;
};

// The system users of the record with a name. Login is needed only when some
// Supervisor has a password and none is without one; otherwise the result is clear
// at once. A wrong password sounds the error sweep and returns to the list; Esc or
// 30 seconds without a key cancel. required_access: 0 Supervisor, 1 Supervisor or
// Remote, 2 anybody.
UserPick PickUser(Screen& screen, PickMode mode, int required_access, const ConfigRecord& record);

// The manager password on the bottom row: true at once when check_value is 0, else
// repeats until the password matches (true) or Esc (false).
bool AskPassword(Screen& screen, uint32_t check_value);

}  // namespace zpm
