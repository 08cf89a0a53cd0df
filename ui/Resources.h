// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Registers the windows' artwork (resources.qrc). The resources live in a
// static library, where nothing else would pull them in.
void InitUiResources();
