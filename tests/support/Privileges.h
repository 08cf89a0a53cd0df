#pragma once

// Tests of refused files need the permission bits to count. Root passes them by
// its file capabilities; this drops those for the rest of the process.
void DropFilePermissionOverride();
