// The user function keys of the main screen: F1..F12 and Shift-F1..Shift-F12 run the
// programs the sysop put on them, for a node chosen when the program asks for one.
#pragma once

#include <optional>
#include <string>

#include "foundation/records/external_program.h"
#include "manager/context/manager_context.h"

namespace zpm {

// Keys 1..12 are F1..F12, 13..24 Shift-F1..Shift-F12.
inline constexpr int kFirstFunctionKey = 1;
inline constexpr int kLastFunctionKey = 24;

// "F1" ... "F12", "Shift-F1" ... "Shift-F12"; empty outside 1..24.
std::string FunctionKeyName(int key);

// True when the program needs a node number: $NODE$ or $TASK$ in the program file
// or the switches, or $[PADNODE] or $[PADTASK] in the switches (any case).
bool NeedsNodeNumber(const ExternalProgram& program);

// The node box: asks until a number from 1 to 255 is entered. No value after Esc
// or when the field is left alone until it times out.
std::optional<int> AskNodeNumber(Screen& screen);

// Runs the program of a key, behind the "Function keys" protection. A key without
// a title or a program file does nothing. The node macros are replaced in a copy
// of the record; the configuration is never changed.
void RunFunctionKey(ManagerContext& context, int key);

// Connects the function keys and the Alt-K window to the main loop.
void ConnectFunctionKeys(ManagerContext& context);

}  // namespace zpm
