// Blocks from operator new not yet given back, counted over the whole test
// program, so a test can see that a call leaves nothing allocated.
#pragma once

long liveallocations();
