#pragma once
// Resource numbers of TOLVANE. The string numbers below 1000 are fixed: other code and
// stored data depend on them.

// Icons: the application icon first, the data-file icon second (index 1 for the shell).
#define IDI_APPLICATION_ICON 1
#define IDI_DATA_FILE 101

#define IDM_MAIN 100
#define IDM_POPUP 110
#define IDA_MAIN 120
// The input box of the shortcut command.
#define IDD_INPUT_BOX 130
// The progress of a run that takes a while: the entry being started and a Cancel button.
#define IDD_RUN_PROGRESS 150
#define IDC_PROGRESS_TEXT 3201
#define IDC_PROGRESS_STATUS 3202
// "n / N" of the run's progress.
#define IDC_PROGRESS_COUNT 3130
// The start options of the selected rows.
#define IDD_ENTRY_OPTIONS 140

// String table.
#define IDS_PRODUCT 1
#define IDS_HELP_FILE 2
#define IDS_APP_NODE 3
#define IDS_SECTION_DATA 4
#define IDS_SECTION_POSITION 5
#define IDS_KEY_TOP 6
#define IDS_KEY_LEFT 7
#define IDS_UNEXPECTED_ERROR 8
#define IDS_ABOUT_TITLE 9
#define IDS_ABOUT_VERSION 10
#define IDS_ABOUT_COPYRIGHT 11
#define IDS_ABOUT_RIGHTS 12
#define IDS_BACKSLASH 13
#define IDS_KEY_WINDOW_STATE 14
#define IDS_KEY_WIDTH 15
#define IDS_KEY_HEIGHT 16
#define IDS_KEY_SORT_KEY 17
#define IDS_KEY_SORT_ORDER 18
// Whether the list is shown sorted (SortKey, SortOrder) or in the file's order.
#define IDS_KEY_SORTED_VIEW 1100
#define IDS_CONFIRM_DELETE 19
#define IDS_DRIVE_SUFFIX 20
#define IDS_WILDCARD 21
#define IDS_FILE_MISSING 22
#define IDS_KEY_PRAC_PATH_WIDTH 27
#define IDS_KEY_WORKING_FOLDER_WIDTH 28
#define IDS_KEY_PRAC_STATE_WIDTH 29
#define IDS_BATCH_SWITCH 30
#define IDS_VERB_OPEN 31
#define IDS_KEY_ARGUMENT_WIDTH 32
#define IDS_KEY_WINDOW_STATE_WIDTH 34
#define IDS_STATE_NORMAL 35
#define IDS_STATE_MAXIMISED 36
#define IDS_STATE_MINIMISED 37
#define IDS_RUN 38
#define IDS_STOP 39
#define IDS_CONFIRM_SAVE 40
#define IDS_CANNOT_SAVE 41
#define IDS_MAGIC 42
#define IDS_CANNOT_OPEN 43
#define IDS_NOT_DATA_FILE 44
#define IDS_NEWER_VERSION 45
#define IDS_KEY_VERSION 46
#define IDS_BLANK 47
#define IDS_UP_TWO 49
#define IDS_ASK_SHORTCUT_NAME 51
#define IDS_ASK_SHORTCUT_FOLDER 52
#define IDS_CANNOT_MAKE_SHORTCUT 53
#define IDS_ASK_PRAC_PATH 54
#define IDS_PERIOD 55
#define IDS_EXE 56
#define IDS_LNK 57
#define IDS_EXT_TVD 58
#define IDS_TVD_CLASS 59
#define IDS_SHELL_NEW 60
#define IDS_FILE_NAME 61
#define IDS_TEMPLATE_NAME 62
#define IDS_DEFAULT_ICON 63
#define IDS_ICON_INDEX 64
#define IDS_OPEN_COMMAND 65
#define IDS_OPEN_ARGUMENT 66
#define IDS_FILTER_EXE 67
#define IDS_FILTER_TVD 68
#define IDS_SAVE_FIELD_TOO_LONG 69
#define IDS_SAVE_TOO_MANY_ROWS 71
#define IDS_START_FAILURES 72
#define IDS_START_NO_PROGRAM 73
#define IDS_USAGE 74
#define IDS_LIST_ALREADY_RUNNING 75
#define IDS_HTML_HELP_FILE 76
// A version-110 file whose extension block could not be read, and the run's new outcomes.
#define IDS_EXTENSION_DAMAGED 77
#define IDS_START_SKIPPED_RUNNING 78
#define IDS_START_ELEVATION_REFUSED 79
#define IDS_START_WILDCARDS 80
#define IDS_START_NOT_STARTED 81
#define IDS_START_CANCELLED 82
#define IDS_MOVE_LOGON_SHORTCUT 83
#define IDS_REPLACE_SHORTCUT 84
#define IDS_FOLDER_MISSING 85
#define IDS_NOT_ON_SEARCH_PATH 86
#define IDS_SHORTCUT_MADE 87
#define IDS_SHORTCUT_FOLDER_MISSING 88
#define IDS_SHORTCUT_NAME_SEPARATOR 89
// The File menu's recent data files: their section and keys.
#define IDS_SECTION_RECENT 90
#define IDS_KEY_RECENT_FILE_1 91
#define IDS_KEY_RECENT_FILE_2 92
#define IDS_KEY_RECENT_FILE_3 93
#define IDS_KEY_RECENT_FILE_4 94
#define IDS_CANNOT_REMOVE_SHORTCUT 95

// Texts of the windows (captions, column headers), above the fixed range.
#define IDS_MAIN_CAPTION 1000
#define IDS_LBL_PRAC_FILE 1001
#define IDS_LBL_PRAC_PATH 1002
#define IDS_CMD_REFERENCE 1003
#define IDS_LBL_WORKING_FOLDER 1004
#define IDS_LBL_ARGUMENT 1005
#define IDS_FRA_WINDOW_STATE 1006
#define IDS_OPT_NORMAL 1007
#define IDS_OPT_MAXIMISED 1008
#define IDS_OPT_MINIMISED 1009
#define IDS_CHK_PRACTICE 1010
#define IDS_CMD_ADDITION 1011
#define IDS_FONT_FACE 1012
#define IDS_COL_FILE_PATH 1020
#define IDS_COL_WORKING_FOLDER 1021
#define IDS_COL_ARGUMENT 1022
#define IDS_COL_WINDOW_STATE 1023
#define IDS_COL_PRAC_STATE 1024
#define IDS_FILTER_ALL 1030
#define IDS_INPUT_OK 1040
#define IDS_INPUT_CANCEL 1041
// The caption's name for a changed list without a file.
#define IDS_UNTITLED 1050
// What the progress of a run shows above the entry's path.
#define IDS_PROGRESS_STARTING 1080
#define IDS_PROGRESS_DELAY 1081
#define IDS_PROGRESS_WAIT_IDLE 1082
#define IDS_PROGRESS_WAIT_EXIT 1083
// A batch run's own messages, the reason for an over-long start, the progress count.
#define IDS_BATCH_LIST_MISSING 1120
#define IDS_BATCH_NO_LIST_NAMED 1121
#define IDS_START_TOO_LONG 1122
#define IDS_EDITOR_RUN_CRASHED 1123
#define IDS_PROGRESS_COUNT 1124
// The start options: the summary's words in the rows' tips, the messages.
#define IDS_OPTIONS_DELAY 1062
#define IDS_OPTIONS_WAIT_INPUT_IDLE 1063
#define IDS_OPTIONS_WAIT_EXIT 1064
#define IDS_OPTIONS_WAIT_LIMIT 1065
#define IDS_OPTIONS_ADMINISTRATOR 1066
#define IDS_OPTIONS_SKIP_IF_RUNNING 1067
#define IDS_OPTIONS_FRONT_IF_RUNNING 1068
#define IDS_OPTIONS_SEPARATOR 1069
#define IDS_OPTIONS_TIP 1070
#define IDS_BAD_DELAY 1071
#define IDS_BAD_WAIT_LIMIT 1072
#define IDS_ASK_FIRST_DELAY 1073
#define IDS_BAD_FIRST_DELAY 1074
// What "bring to front" could not do for a program that runs.
#define IDS_FRONT_NO_WINDOW 1140
#define IDS_FRONT_NOT_RESPONDING 1141
#define IDS_START_NOT_PLACED 1240
#define IDS_NOT_PLACED 1241
#define IDS_PROGRESS_WAIT_PLACE 1242
// A drop or a pasted file list that lies about its own bytes.
#define IDS_DAMAGED_DROP 1270
// A shortcut entry that leads back to itself or through too many shortcuts.
#define IDS_START_SHORTCUT_LOOP 1260
#define IDS_START_SHORTCUT_CHAIN 1261
// Why a typed shortcut name cannot be a file's name (1250-1259).
#define IDS_SHORTCUT_NAME_CHARACTER 1250
#define IDS_SHORTCUT_NAME_CONTROL 1251
#define IDS_SHORTCUT_NAME_DEVICE 1252
#define IDS_SHORTCUT_NAME_TRAILING 1253
#define IDS_SHORTCUT_NAME_TOO_LONG 1254
#define IDS_SHORTCUT_PATH_TOO_LONG 1255

// Menu commands.
#define IDM_FILE_NEW 2001
#define IDM_FILE_OPEN 2002
#define IDM_FILE_SAVE 2003
#define IDM_FILE_SAVEAS 2004
#define IDM_FILE_SHORTCUT 2005
#define IDM_FILE_ASSOCIATION 2006
#define IDM_FILE_EXIT 2007
#define IDM_FILE_RUN 2008
#define IDM_HELP_INDEX 2011
#define IDM_HELP_SEARCH 2012
#define IDM_HELP_ON_HELP 2013
#define IDM_HELP_ABOUT 2014
#define IDM_POPUP_DELETE 2021
#define IDM_POPUP_RUN 2022
#define IDM_POPUP_CHANGE 2023
#define IDM_POPUP_MOVE_UP 2024
#define IDM_POPUP_MOVE_DOWN 2025
#define IDM_POPUP_RUN_STATE 2026
// The selected rows' start options (Alt+Enter) and the list's delay before its first entry.
#define IDM_POPUP_OPTIONS 2027
#define IDM_FILE_FIRST_DELAY 2028
// A shortcut in the Startup folder that runs the saved list at logon.
#define IDM_FILE_LOGON 2029
// The row menu's view: the file's order, or sorted by column 0 to 4 (in this order).
#define IDM_VIEW_FILE_ORDER 2060
#define IDM_VIEW_SORT_PATH 2061
#define IDM_VIEW_SORT_FOLDER 2062
#define IDM_VIEW_SORT_ARGUMENT 2063
#define IDM_VIEW_SORT_WINDOW_STATE 2064
#define IDM_VIEW_SORT_RUN_STATE 2065
// The recent data files of the File menu (added at run time) and the separator above them.
#define IDM_FILE_RECENT_SEPARATOR 2050
#define IDM_FILE_RECENT_1 2051
#define IDM_FILE_RECENT_4 2054
// Ctrl+V: text into an edit field, otherwise files copied in a folder window become rows.
#define IDM_EDIT_PASTE 2055

// Controls of the main window.
#define IDC_LBL_PRAC_FILE 3001
#define IDC_LVW_PRAC_SOFT 3002
#define IDC_LBL_PRAC_PATH 3003
#define IDC_TXT_PRAC_PATH 3004
#define IDC_CMD_REFERENCE 3005
#define IDC_LBL_WORKING_FOLDER 3006
#define IDC_TXT_WORKING_FOLDER 3007
#define IDC_LBL_ARGUMENT 3008
#define IDC_TXT_ARGUMENT 3009
#define IDC_FRA_WINDOW_STATE 3010
#define IDC_OPT_WINDOW_STATE_0 3011
#define IDC_OPT_WINDOW_STATE_1 3012
#define IDC_OPT_WINDOW_STATE_2 3013
#define IDC_CHK_PRACTICE 3014
#define IDC_CMD_ADDITION 3015
// Writes the fields into the row being edited; shown only while one is.
#define IDC_CMD_CHANGE 3020

// Controls of the input box.
#define IDC_INPUT_PROMPT 3101
#define IDC_INPUT_ANSWER 3102
#define IDC_INPUT_BROWSE 3103

// Controls of the options dialog.
#define IDC_OPTIONS_DELAY 3110
#define IDC_OPTIONS_DELAY_SPIN 3111
#define IDC_OPTIONS_WAIT_NONE 3112
#define IDC_OPTIONS_WAIT_INPUT_IDLE 3113
#define IDC_OPTIONS_WAIT_EXIT 3114
#define IDC_OPTIONS_LIMIT_LABEL 3115
#define IDC_OPTIONS_LIMIT 3116
#define IDC_OPTIONS_LIMIT_SPIN 3117
#define IDC_OPTIONS_LIMIT_UNIT 3118
#define IDC_OPTIONS_ADMINISTRATOR 3119
#define IDC_OPTIONS_IF_RUNNING_START 3120
#define IDC_OPTIONS_IF_RUNNING_SKIP 3121
#define IDC_OPTIONS_IF_RUNNING_FRONT 3122
// The options dialog's window place (3130 is the progress window's count).
#define IDC_OPTIONS_PLACE_TEXT 3123
#define IDC_OPTIONS_PLACE_MONITOR 3124
#define IDC_OPTIONS_PLACE_TAKE 3125
#define IDC_OPTIONS_PLACE_CLEAR 3126
#define IDC_OPTIONS_PLACE_LIMIT_LABEL 3127
#define IDC_OPTIONS_PLACE_LIMIT 3128
#define IDC_OPTIONS_PLACE_LIMIT_SPIN 3129
#define IDC_OPTIONS_PLACE_LIMIT_UNIT 3131

// An entry's window place in the editor: its words in the tip and the dialog, and the messages
// of the dialog (1220-1239).
#define IDS_OPTIONS_PLACE 1220
#define IDS_OPTIONS_PLACE_NONE 1221
#define IDS_OPTIONS_PLACE_MONITOR 1222
#define IDS_PLACE_NO_WINDOW 1223
#define IDS_PLACE_NO_PROGRAM 1224
#define IDS_BAD_PLACE_LIMIT 1225

// Texts of the save, the recent files and the hand-over (1180-1199).
#define IDS_SAVE_DISK_FULL 1180
// How many rows the options dialog changes.
#define IDC_OPTIONS_ROW_COUNT 3021

// The keyboard's entry into the main window and what a row's options read as.
#define IDS_CMD_CHANGE 1160
#define IDS_EMPTY_PATH 1161
#define IDS_CONFIRM_DUPLICATE 1162
#define IDS_COL_OPTIONS 1163
#define IDS_OPTIONS_ROW_COUNT 1164
#define IDS_KEY_OPTIONS_WIDTH 1165

// The capture: a list made from the windows of other programs open now (File menu).
#define IDM_FILE_CAPTURE 2070
#define IDD_CAPTURE 160
#define IDC_CAPTURE_LIST 3300
#define IDC_CAPTURE_NOTE 3301
#define IDS_CAPTURE_NOTHING_TICKED 1200
#define IDS_CAPTURE_COL_TITLE 1201
#define IDS_CAPTURE_COL_PROGRAM 1202
