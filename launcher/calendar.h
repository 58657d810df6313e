// The month calendar panel, with Sundays and Japanese national holidays in red and today reversed.
#pragma once

void DrawCalendar(int x, int y, int year, int month, int todayYear, int todayMonth, int todayDay);
// Sets the console attribute 4 (red) for a Sunday or a national holiday of that date, else 15.
void HolidayColour(int year, int month, int day, int weekday);
