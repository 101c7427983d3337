// The list and combo controls that show server piece texts, and their two small companions.
#pragma once

#include "QXCtrlsAutoPanel.h"
#include "QXCtrlsCaptionEdit.h"
#include "QXCtrlsComboBox.h"
#include "QXCtrlsListBox.h"
