// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// The text fields were designed as black text on a light background: they
// keep that under any desktop colour scheme, a dark one included.
void KeepLightField(QWidget* field);
