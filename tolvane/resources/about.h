#pragma once
// Resource numbers of the About box.
#define IDD_ABOUT 200
#define IDC_IMG_ABOUT 4001
#define IDC_LBL_TITLE 4002
#define IDC_LBL_VERSION 4003
#define IDC_LBL_COPYRIGHT 4004
#define IDC_LBL_ALL 4005
