#include "skinned_controls/TbsSkinDBGrid.h"
