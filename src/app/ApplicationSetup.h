#pragma once

// Names, fonts and icon the whole program shares, set once after the
// application object exists.
void ConfigureApplication();
