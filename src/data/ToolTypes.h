#pragma once

class TConfig;
class TDbQuery;
class Tdm1;

// Reloads the per-type lists of the configuration from tools_tip (and the
// archiving day count from the settings). Runs at every login.
void InitConfig(TConfig& config, Tdm1& dm);

// Opens the tool types on a query, in type-index order.
void OpenToolTypes(TDbQuery& query);
