#pragma once

// Everything an application needs to build a Material page: the components and the basic views they hold.
#include "material/app_bar.h"
#include "material/floating_action_button.h"
#include "material/localizations.h"
#include "material/material_app.h"
#include "material/scaffold.h"
#include "material/theme.h"
#include "material/theme_data.h"
#include "material/tooltip.h"
#include "render/align.h"
#include "render/column.h"
#include "render/icon.h"
#include "render/text_view.h"
