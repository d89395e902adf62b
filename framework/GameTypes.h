#pragma once

// Registers every game component type with engine::TypeRegistry: each game .cpp that defines
// components has a register function, and GameTypes.cpp calls them all. main() and the tests call
// this once at start (calling it again is harmless).
void RegisterGameTypes();
