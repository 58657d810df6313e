// The mark a refresh leaves beside the copy of a calendar it could not fetch, so that the launcher
// names that calendar while it shows the last copy.
#pragma once
#include <string>

// The mark's name beside the copy (cals/NAME.err in the folder of calendars).
constexpr char FETCH_FAILURE_NAME[] = "yotei.err";

// Marks the copy `schedulePath` as not fetched, for `problem` (one line); 0 written, 1 not.
int MarkFetchFailed(const std::string& schedulePath, const std::string& problem);
// Takes the mark away after a fetch that went well.
void ClearFetchFailure(const std::string& schedulePath);
// The problem of the last refresh that failed, empty when the last one went well.
std::string FetchFailure(const std::string& schedulePath);
