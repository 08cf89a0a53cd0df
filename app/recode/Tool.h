// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// sorvel-recode [-t TABLE] [-o OUTPUT] [INPUT...]: the window program's table
// and byte rule for batch work. Returns the exit status: 0, 1 for a failure,
// 2 for wrong usage.
int RunTool(int argc, char** argv);
