// Everything of the framework in one include.
#pragma once

#include "mfc/controls.h"
#include "mfc/data_exchange.h"
#include "mfc/dialog_class.h"
#include "mfc/document.h"
#include "mfc/geometry.h"
#include "mfc/object.h"
#include "mfc/property_sheet.h"
#include "mfc/win_app.h"
#include "mfc/wnd.h"
#include "ui/command_bar.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/string_table.h"
