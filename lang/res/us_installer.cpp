// The installer's texts in "us.lan", filed under the library's own language (1033): its
// strings, the texts of its six wizard pages and its licence. The host's resources of the
// same ids stay under their own tags in the library's main table.
#include "lang/res/us_strings.h"

namespace {

constexpr uint16_t kUS = 1033;

constexpr LanString kStrings[] = {
    {kUS, 101, "&About Tessaro..."},
    {kUS, 102, "Choose the installation folder."},
    {kUS, 103, "Install"},
    {kUS, 104, "Deleting file %s"},
    {kUS, 105, "Copying file %s"},
    {kUS, 106, "The installation of %s is complete. Do you want to start %s now?"},
    {kUS, 107, "Creating a shortcut for %s."},
    {kUS, 108, "Next >"},
    {kUS, 109, "ActiveSync is not installed on your computer, but the installation on the PDA needs it. Install "
               "ActiveSync and run the installation again. You can get ActiveSync from the web pages of the maker of "
               "Windows."},
    {kUS, 110, "Copying file %s to the PDA"},
    {kUS, 111, "Your PDA is being updated. Do you want to quit the installation anyway?"},
    {kUS, 112, "Creating shortcut %s on the PDA."},
    {kUS, 113, "The application %s is not installed on your computer. Please install the application before you run "
               "this update."},
    {kUS, 114, "The file\n\t%s already exists. Do you want to replace it with\n\t%s?"},
    {kUS, 115, "Modifying INI files"},
    {kUS, 116, "PDA main memory"},
    {kUS, 117, "Creating registry entries %s on the PDA."},
    {kUS, 118, "The application to be installed (%s) is running on your PDA. Please close it and start the "
               "installation again."},
    {kUS, 119, "Stop search"},
    {kUS, 120, "[ProductName] was installed only in part."},
    {kUS, 121, "[ProductName] was not installed."},
    {kUS, 122, "The PC part was installed."},
    {kUS, 123, "The PC part was not installed."},
    {kUS, 124, "The PDA part was installed."},
    {kUS, 125, "The PDA part was not installed."},
    {kUS, 126, "size unknown"},
    {kUS, 4158, "&Cancel"},
};

constexpr LanDialogItem kWelcome[] = {{1005, "Welcome to the [ProductName] installation"},
                                      {1012, "Installation language:"},
                                      {1016, "Target system:"}};
constexpr LanDialogItem kAgreement[] = {{1005, "Licence agreement"},
                                        {1002, "I do &not accept the licence agreement."},
                                        {1003, "I &accept the licence agreement."}};
constexpr LanDialogItem kFolder[] = {{1005, "Destination folder"}, {1002, "Search for installation."}};
constexpr LanDialogItem kInstallPc[] = {{1005, "Updating the PC"}};
constexpr LanDialogItem kInstallPda[] = {
    {1005, "Updating the PDA"}, {1011, "Installation status:"}, {1492, "Data target:"}};
constexpr LanDialogItem kFinish[] = {{1005, "[ProductName] was installed successfully."},
                                     {1008, "Start [ProductName] on the PC now."},
                                     {1010, "Start [ProductName] on the PDA now."}};

#define ITEMS(a) sizeof a / sizeof a[0], a
constexpr LanDialog kDialogs[] = {
    {kUS, 129, "[ProductName] Setup: Welcome", ITEMS(kWelcome)},
    {kUS, 130, "[ProductName] Setup: Licence agreement", ITEMS(kAgreement)},
    {kUS, 131, "[ProductName] Setup: Choose the folder", ITEMS(kFolder)},
    {kUS, 132, "[ProductName] Setup: Start the installation", ITEMS(kInstallPc)},
    {kUS, 133, "[ProductName] Setup: Start the PDA installation", ITEMS(kInstallPda)},
    {kUS, 134, "[ProductName] Setup: Complete the installation", ITEMS(kFinish)},
};
#undef ITEMS

// The licence agreement, the product's own text.
constexpr char kLicence[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs18 "
    "{\\b Licence agreement}\\par\\par "
    "This software comes without any warranty. "
    "It may be used for flight preparation and as a navigation aid; "
    "the pilot remains responsible for the conduct of the flight.\\par\\par "
    "The installation files may only be passed on unchanged.\\par}";

const LanData kData[] = {
    {kUS, kLanNamed, "RTF", 134, reinterpret_cast<const unsigned char*>(kLicence), sizeof kLicence - 1},
};

}  // namespace

extern const LanResourceTable kUsInstaller;
const LanResourceTable kUsInstaller = {sizeof kStrings / sizeof kStrings[0], kStrings,
                                       sizeof kDialogs / sizeof kDialogs[0], kDialogs,
                                       sizeof kData / sizeof kData[0],       kData,
                                       nullptr};
