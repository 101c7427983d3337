// A large answer arrives as hundreds of thousands of small line strings. Freed, the C library
// would give their memory back to the system, and the next large answer would fault every page of
// it in afresh; a program that receives large answers calls this once at start-up to keep it.
#pragma once

void KeepMemoryForLargeAnswers();
