#pragma once

class VelAiutoDecod;

// The program's lookup decoder (ggAiutoDecod, created at start-up); raises
// ErroreRuntime 91 when there is none.
VelAiutoDecod& AiutoDecod();
