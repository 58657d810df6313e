// The blanks at the start of an event's SUMMARY, which libical's parser drops from every value
// though a text keeps them: read from the content line and put back after the parse, so that an
// entry whose text starts with blanks comes back as it went out. (Those at the end are gone from
// the line libical hands over already.)
#pragma once
#include <libical/ical.h>

#include <string>
#include <vector>

// The blanks (spaces and tabs) at the start of the SUMMARY value among `lines`, the unfolded content
// lines of one component (its own first SUMMARY, not one of a component inside it); empty when
// it has none.
std::string ReadSummaryBlanks(const std::vector<char*>& lines);

// Puts `blanks` back in front of the SUMMARY of `event`.
void RestoreSummaryBlanks(icalcomponent* event, const std::string& blanks);
