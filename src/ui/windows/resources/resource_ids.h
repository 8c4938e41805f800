#pragma once

// Resource numbers shared by the resource script and the program.
#define IDI_YANZHOU 1
#define IDR_BACKGROUND 101
