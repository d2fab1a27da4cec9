// Everything of the framework in one include.
#pragma once

#include "mfc/controls.h"
#include "mfc/data_exchange.h"
#include "mfc/dialog_class.h"
#include "mfc/document.h"
#include "mfc/geometry.h"
#include "mfc/image_list.h"
#include "mfc/list_ctrl.h"
#include "mfc/object.h"
#include "mfc/tooltip_ctrl.h"
#include "mfc/tree_ctrl.h"
#include "mfc/ole_date_time.h"
#include "mfc/rich_edit_ctrl.h"
#include "mfc/win_app.h"
#include "mfc/wnd.h"
#include "ui/message_box.h"
#include "ui/string_table.h"
