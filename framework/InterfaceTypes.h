#pragma once

// Registers the panel protocol, the dialogs, the layout helpers and the first screen with the
// TypeRegistry, and the loader that lets the resource manager hand out interface sprites.
void RegisterInterfaceTypes();
