#include "PDA/qv_connect/src/app/fdr_property_page.h"
