#include "skinned_controls/TbsSkinDBNavigator.h"
