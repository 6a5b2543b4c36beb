// Resource and control numbers of the effect dialogs.
#pragma once

// Strings.
#define kStrEffectsCaption 8    // "Effects"
#define kStrConfirmDelete 28    // "Do you really want to delete '%s' ?"
#define kStrConfirmCaption 29   // "Confirm"

// The preset manager's page and the save-preset dialog.
#define kPresetsPage 139
#define kSavePresetDialog 140
#define kIdSaveButton 1050
#define kIdLoadButton 1053
#define kIdDeleteButton 1055
#define kIdPresetName 1057
#define kIdSaveEqualizer 1082
#define kIdSaveCrossover 1061
#define kIdSaveCompressor 1003
#define kIdSaveQbs 1048
