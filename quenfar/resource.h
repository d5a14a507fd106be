#pragma once
// Resource numbers of QUENFAR.

// The program's icon comes first, so the shell shows it for the file.
#define IDI_QUENFAR 1

// String table.
#define IDS_TITLE 1
#define IDS_NOTHING_TO_DELETE 2
#define IDS_CONFIRM_DELETE 3
#define IDS_DELETED 4
#define IDS_CANNOT_DELETE 5
