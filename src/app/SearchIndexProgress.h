#pragma once

// Shows a progress dialog while the search index is built for a file from
// before it, when that takes more than a second. Installed for the run of the
// program; the guard's end removes it.
class SearchIndexProgressGuard
{
public:
    SearchIndexProgressGuard();
    ~SearchIndexProgressGuard();
    SearchIndexProgressGuard(const SearchIndexProgressGuard&) = delete;
    SearchIndexProgressGuard& operator=(const SearchIndexProgressGuard&) = delete;
};
