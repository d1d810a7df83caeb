#pragma once

#include "audit/command_hooks.h"

// The hourglass over every window of the program. Setting is not counted:
// one ResetCursor ends it however many SetWaitCursor calls came before.
void SetWaitCursor();
void ResetCursor();

// The hooks a command gets to show and end the wait cursor.
CommandHooks WaitCursorHooks();
