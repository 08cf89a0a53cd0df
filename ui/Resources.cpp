#include "Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE cannot stand inside a namespace.
static void InitResources() { Q_INIT_RESOURCE(resources); }

void InitUiResources() { InitResources(); }
