// The names of the files in the launcher's home, spelled once for the launcher, the editor and qx.
#pragma once

inline constexpr char MENU_CONFIG_FILE[] = "QX3_MENU.CFG";        // pages, entries and settings
inline constexpr char MENU_CONFIG_TEMPORARY[] = "QX3_MENU.TMP";   // the configuration while it is written
inline constexpr char MENU_CONFIG_LOCK[] = "QX3_MENU.LCK";        // the configuration's lock, for two launchers
inline constexpr char HOME_SCHEDULE_FILE[] = "QX3YOTEI.CFG";      // the schedule, edited with f·1
inline constexpr char SCHEDULE_CACHE_FILE[] = "QX3YOTEI.TMP";     // the schedule cache for the panel
inline constexpr char SCHEDULE_CACHE_PART[] = "QX3YOTEI.NEW";     // the cache while it is built
inline constexpr char SCHEDULE_CACHE_STAMP[] = "QX3YOTEI.STP";    // the day and schedule the cache was made for
inline constexpr char REMINDER_TOLD_FILE[] = "QX3YOTEI.RMD";    // what the reminder told, for the next starts
inline constexpr char LAUNCH_BATCH_FILE[] = "QX3_TEMP.BAT";       // the launch, for qx to run
inline constexpr char COLLECTIVE_BATCH_FILE[] = "QX3_BAT.CFG";    // named blocks of batch lines
inline constexpr char CALENDAR_LIST_FILE[] = "QX3_CALS.CFG";     // the calendars shown beside the schedule
inline constexpr char CALENDAR_COPIES_DIRECTORY[] = "cals/";     // the copies of subscribed and synced calendars
inline constexpr char HOLIDAY_LIST_FILE[] = "syukujitsu.csv";    // the Cabinet Office's list of holidays, if the user put it there
