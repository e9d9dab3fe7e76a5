// Construction of the main window: menu bar, regions, strips, centre host,
// timers, save overlay, file dialogs, and the resize handler.
#include <QAction>
#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>

#include "app/UMain.h"
#include "app/UMainBuilder.h"
#include "panels/UContextBar.h"
#include "panels/UGuidedBar.h"
#include "panels/UPagesStrip.h"
#include "panels/UPhotoColumn.h"
#include "panels/URightPanel.h"
#include "panels/UStartScreen.h"
#include "panels/UStripWheel.h"
#include "panels/UTemplateStrip.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControls.h"
#include "ui/UProgressOverlay.h"
#include "ui/UVYXFileDialogs.h"
#include "ui/UVYXWindowLook.h"

namespace {

// The menu bar and its menus in the window's dark colours.
void SetMenuColors(QWidget* AMenu) {
  // Works on a copy of the widget's palette and sets it back at the end. Background roles get
  // Dark2 and text roles get Silver. VYXSetDisabledLook then adjusts the disabled colours.
  QPalette pal = AMenu->palette();
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) pal.setColor(role, ToQColor(Dark2));
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) pal.setColor(role, ToQColor(Silver));
  VYXSetDisabledLook(pal);
  // The hovered item uses this fixed colour with white text. The same colour is set on the bar and
  // on every menu passed here.
  pal.setColor(QPalette::Highlight, QColor(0x4A, 0x46, 0x46));
  pal.setColor(QPalette::HighlightedText, Qt::white);
  AMenu->setPalette(pal);
}

}  // namespace

// The order matters. Menus and dialogs come first, and MarkFull fills FMenu.StartHidden before
// UpdateMenuForProject(false) runs on the last line. The client panel must exist before the start
// screen and workspace are added to its layout. BuildWorkspace creates the Top, Bottom, Left and
// Center hosts and the right panel that the later steps place their parts in. BuildGuidedBar must
// run before BuildCanvas, which adds FGuidedBar to the centre layout. The save overlay comes last
// because it needs the client, the workspace and the menu bar.
void TMainWindowBuilder::BuildInterface(TFrmMain& W) {
  BuildMainMenu(W);
  BuildSlotMenu(W);
  BuildFileDialogs(W);

  // The window's client area: the start screen or the workspace fills it, the
  // save overlay floats above both.
  W.FHosts.Client = MakePanel(nullptr, Dark, QStringLiteral("FClient"));
  // Zero margins and spacing let whichever child is shown fill the client area edge to edge.
  auto* clientLayout = new QVBoxLayout(W.FHosts.Client);
  clientLayout->setContentsMargins(0, 0, 0, 0);
  clientLayout->setSpacing(0);
  W.setCentralWidget(W.FHosts.Client);

  BuildStartScreen(W);
  BuildWorkspace(W);
  BuildRightPanel(W);
  BuildTemplateStrip(W);
  BuildPhotoColumn(W);
  BuildPagesStrip(W);
  BuildGuidedBar(W);
  BuildCanvas(W);
  BuildContextBar(W);
  BuildSaveOverlay(W);
  W.UpdateMenuForProject(false);
}

// Only appends, with no duplicate check. It records actions that belong to the project-only part
// of the menus.
void TMainWindowBuilder::MarkFull(TFrmMain& W, QAction* AItem) { W.FMenu.StartHidden.push_back(AItem); }

// Every triggered item runs its handler through W.Guarded. The object name is the handler's name,
// not the caption, so several items can share a name (all view toggles use "ViewToggleClick"). An
// empty handler gives a disabled item with no connection.
QAction* TMainWindowBuilder::AddMenuAction(TFrmMain& W, QMenu* AMenu, const QString& ACaption, const char* AHandlerName,
                                           std::function<void()> AHandler) {
  QAction* item = AMenu->addAction(ACaption);
  item->setObjectName(QString::fromLatin1(AHandlerName));
  if (AHandler)
    QObject::connect(item, &QAction::triggered, &W, [&W, AHandler] { W.Guarded(AHandler); });
  else
    item->setEnabled(false);  // its command is not part of the program yet
  return item;
}

void TMainWindowBuilder::BuildMainMenu(TFrmMain& W) {
  QMenuBar* bar = W.menuBar();
  // Keeps the bar inside the window rather than a platform-wide menu bar, so the palette set next
  // applies to it.
  bar->setNativeMenuBar(false);
  SetMenuColors(bar);
  // The menu's object name is its caption. A project-only menu is marked through its menuAction,
  // which covers the whole menu and everything in it.
  auto top = [&](const QString& caption, bool projectOnly) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(caption);
    SetMenuColors(menu);
    if (projectOnly) MarkFull(W, menu->menuAction());
    return menu;
  };
  // Separators can be marked too, so a line that only divides project-only items is listed with
  // them.
  auto line = [&](QMenu* menu, bool projectOnly) {
    QAction* sep = menu->addSeparator();
    if (projectOnly) MarkFull(W, sep);
  };

  QMenu* file = top(QStringLiteral("Arquivo"), false);
  AddMenuAction(W, file, QStringLiteral("Novo projeto"), "NewProjectClick", [&W] { W.NewProjectClick(); });
  AddMenuAction(W, file, QStringLiteral("Abrir projeto"), "OpenProjectClick", [&W] { W.OpenProjectClick(); });
  MarkFull(W, AddMenuAction(W, file, QStringLiteral("Salvar"), "SaveProjectClick", [&W] { W.SaveProjectClick(); }));
  MarkFull(W, AddMenuAction(W, file, QStringLiteral("Salvar como..."), "SaveProjectAsClick",
                         [&W] { W.SaveProjectAsClick(); }));
  line(file, true);
  // Kept in FMenu so it can be reached later. It starts disabled and is also marked project-only.
  W.FMenu.CloseProject =
      AddMenuAction(W, file, QStringLiteral("Fechar projeto"), "CloseProjectClick", [&W] { W.CloseProjectClick(); });
  W.FMenu.CloseProject->setEnabled(false);
  MarkFull(W, W.FMenu.CloseProject);
  line(file, false);
  // Built with addMenu, not AddMenuAction, so it gets no handler. It gets no items here and is
  // coloured like the other menus.
  W.FMenu.Recent = file->addMenu(QStringLiteral("Projetos recentes"));
  W.FMenu.Recent->setObjectName(QStringLiteral("FRecentMenu"));
  SetMenuColors(W.FMenu.Recent);
  line(file, false);
  MarkFull(W, AddMenuAction(W, file, QStringLiteral("Verificar álbum..."), "VerifyAlbumClick",
                            [&W] { W.VerifyAlbumClick(); }));
  // Only the submenu's action is marked. Its single item sits inside it and is not listed on its
  // own.
  QMenu* exportMenu = file->addMenu(QStringLiteral("Exportar"));
  SetMenuColors(exportMenu);
  MarkFull(W, exportMenu->menuAction());
  AddMenuAction(W, exportMenu, QStringLiteral("JPG / PDF..."), "ExportJpgClick", [&W] { W.ExportJpgClick(); });
  line(file, true);
  AddMenuAction(W, file, QStringLiteral("Sair"), "ExitClick", [&W] { W.ExitClick(); });

  QMenu* edit = top(QStringLiteral("Editar"), true);
  // The text after the tab appears in the menu's shortcut column. This call registers no key
  // binding.
  W.FMenu.Duplicate = AddMenuAction(W, edit, QStringLiteral("Duplicar\tCtrl+D"), "DuplicateSlotClick",
                                    [&W] { W.DuplicateSlotClick(); });
  edit->addSeparator();
  W.FMenu.RotateLeft = AddMenuAction(W, edit, QStringLiteral("Girar foto 90° à esquerda"), "RotateSlotPhotoLeftClick",
                                      [&W] { W.RotateSlotPhotoLeftClick(); });
  W.FMenu.RotateRight = AddMenuAction(W, edit, QStringLiteral("Girar foto 90° à direita"), "RotateSlotPhotoRightClick",
                                      [&W] { W.RotateSlotPhotoRightClick(); });
  // Enabled from the selection each time the menu opens.
  W.FMenu.Duplicate->setEnabled(false);
  W.FMenu.RotateLeft->setEnabled(false);
  W.FMenu.RotateRight->setEnabled(false);
  // Each time the menu opens, EditMenuPopup runs through Guarded. This is what can enable the
  // three items disabled above.
  QObject::connect(edit, &QMenu::aboutToShow, &W, [&W] { W.Guarded([&W] { W.EditMenuPopup(); }); });
  edit->addSeparator();
  AddMenuAction(W, edit, QStringLiteral("Limpar lâmina"), "ClearSpreadClick", [&W] { W.ClearSpreadClick(); });
  AddMenuAction(W, edit, QStringLiteral("Espaçar fotos..."), "SpacerBtnClick", [&W] { W.SpacerBtnClick(); });

  // The view flags start on, with their check marks set.
  W.FSession.Edit().ShowSafeArea = W.FSession.Edit().ShowFold = W.FSession.Edit().ShowRulers =
      W.FSession.Edit().ShowCutLine = W.FSession.Edit().ShowSnap = true;
  QMenu* view = top(QStringLiteral("Exibir"), true);
  // The no-op lambda only gives AddMenuAction a non-empty handler, so the item is enabled. The
  // real work is on toggled. setChecked(true) runs before that connection exists, so building the
  // menu does not call ViewToggleClick.
  auto viewItem = [&](const QString& caption, int tag) {
    QAction* item = AddMenuAction(W, view, caption, "ViewToggleClick", [] {});
    item->setCheckable(true);
    item->setChecked(true);
    item->setData(tag);
    QObject::connect(item, &QAction::toggled, &W, [&W, item] { W.ViewToggleClick(item); });
    return item;
  };
  // These tags 0 to 4 must match the cases in ViewToggleClick.
  W.FMenu.SafeArea = viewItem(QStringLiteral("Área segura"), 0);
  W.FMenu.Fold = viewItem(QStringLiteral("Dobra central"), 1);
  W.FMenu.Rulers = viewItem(QStringLiteral("Réguas"), 2);
  W.FMenu.CutLine = viewItem(QStringLiteral("Linha de corte"), 3);
  W.FMenu.Snap = viewItem(QStringLiteral("Magnetismo"), 4);

  QMenu* insert = top(QStringLiteral("Inserir"), true);
  AddMenuAction(W, insert, QStringLiteral("Quadro vazio"), "AddEmptySlotClick", [&W] { W.AddEmptySlotClick(); });
  insert->addSeparator();
  // The object items tell their kind by their data.
  for (const auto& item : {std::pair{QStringLiteral("Imagem / PNG..."), sokImage},
                           std::pair{QStringLiteral("Texto"), sokText},
                           std::pair{QStringLiteral("Gradiente linear"), sokGradient}}) {
    // kind is copied into the lambda by value. Each item therefore keeps its own kind after the
    // loop's pairs are gone, and the same value is also stored as the action's int data.
    const TSpreadObjectKind kind = item.second;
    AddMenuAction(W, insert, item.first, "InsertObjPopupClick", [&W, kind] { W.InsertObjPopupClick(kind); })
        ->setData(int(kind));
  }

  QMenu* project = top(QStringLiteral("Projeto"), true);
  AddMenuAction(W, project, QStringLiteral("Propriedades do Projeto..."), "ProjectPropertiesClick",
                [&W] { W.ProjectPropertiesClick(); });

  QMenu* templates = top(QStringLiteral("Templates"), true);
  AddMenuAction(W, templates, QStringLiteral("Montagem automática"), "AutoLayoutClick", [&W] { W.AutoLayoutClick(); });
  // The item checks itself before its handler reads the check mark.
  W.FMenu.Guided = AddMenuAction(W, templates, QStringLiteral("Montagem guiada (modo)"), "GuidedModeToggle",
                                  [&W] { W.GuidedModeToggle(); });
  // A checkable action flips its check mark before triggered fires, so GuidedModeToggle reads the
  // new state. SetGuidedMode only calls setChecked when the mark differs, so there is no second
  // toggle.
  W.FMenu.Guided->setCheckable(true);
  // Kept in FMenu so UpdateGuidedSuggestAvailability can enable or disable it together with the
  // guided bar's button.
  W.FMenu.GuidedSuggest = AddMenuAction(W, templates, QStringLiteral("Nova sugestão de montagem\tCtrl+Shift+G"),
                                     "GuidedNewSuggestionClick", [&W] { W.GuidedNewSuggestionClick(); });
  templates->addSeparator();
  // These three items are not marked one by one. Their whole Templates menu is already
  // project-only.
  AddMenuAction(W, templates, QStringLiteral("Carregar imagem-guia..."), "LoadGuideClick",
                [&W] { W.LoadGuideClick(); });
  AddMenuAction(W, templates, QStringLiteral("Detectar quadros"), "DetectGuideClick", [&W] { W.DetectGuideClick(); });
  AddMenuAction(W, templates, QStringLiteral("Remover imagem-guia"), "RemoveGuideClick",
                [&W] { W.RemoveGuideClick(); });
  templates->addSeparator();
  AddMenuAction(W, templates, QStringLiteral("Salvar lâmina como template..."), "SaveTemplateClick",
                [&W] { W.SaveTemplateClick(); });

  QMenu* photos = top(QStringLiteral("Fotos"), true);
  AddMenuAction(W, photos, QStringLiteral("Incluir fotos no projeto...\tCtrl+I"), "ImportPhotosClick",
                [&W] { W.ImportPhotosClick(); });
  photos->addSeparator();
  AddMenuAction(W, photos, QStringLiteral("Organizar fotos..."), "OrganizePhotosClick",
                [&W] { W.OrganizePhotosClick(); });

  // Not project-only, so this menu stays usable with no project open, like "Ajuda".
  QMenu* settings = top(QStringLiteral("Configurações"), false);
  AddMenuAction(W, settings, QStringLiteral("Perfil e identidade..."), "StudioLogoClick",
                [&W] { W.StudioLogoClick(); });
  settings->addSeparator();
  W.FMenu.LearnPrefs = AddMenuAction(W, settings, QStringLiteral("Aprender minhas preferências de diagramação"),
                                      "LearnPrefsToggle", [&W] { W.LearnPrefsToggle(); });
  // Checkable, so the mark flips before LearnPrefsToggle runs.
  W.FMenu.LearnPrefs->setCheckable(true);

  QMenu* help = top(QStringLiteral("Ajuda"), false);
  AddMenuAction(W, help, QStringLiteral("Atalhos de teclado"), "ShortcutsClick", [&W] { W.ShortcutsClick(); });
}

// Reads the mark after the toggle and picks the flag by the item's tag. For example, unchecking
// "Réguas" (tag 2) sets ShowRulers to false. An unknown tag changes nothing, but the canvas is
// still repainted.
void TFrmMain::ViewToggleClick(QAction* AItem) {
  const bool on = AItem->isChecked();
  switch (AItem->data().toInt()) {
    case 0: FSession.Edit().ShowSafeArea = on; break;
    case 1: FSession.Edit().ShowFold = on; break;
    case 2: FSession.Edit().ShowRulers = on; break;
    case 3: FSession.Edit().ShowCutLine = on; break;
    case 4: FSession.Edit().ShowSnap = on; break;
    default: break;
  }
  if (FCanvas) FCanvas->update();
}

// Builds three context menus on TVYXContextMenu, each with the window as parent. Each command runs
// through W.Guarded.
void TMainWindowBuilder::BuildSlotMenu(TFrmMain& W) {
  // The context menus of the templates, the canvas frames and the page cards.
  W.FTemplatePopup = new TVYXContextMenu(&W);
  W.FTemplatePopup->setObjectName(QStringLiteral("FTemplatePopup"));
  // Takes a pointer to a TFrmMain member, so the four template items share one pattern. Each item
  // calls its own command on W.
  const auto templateItem = [&W](const QString& caption, void (TFrmMain::*command)()) {
    W.FTemplatePopup->Items().Add(caption,
                                [&W, command](TMenuItem&) { W.Guarded([&W, command] { (&W->*command)(); }); });
  };
  templateItem(QStringLiteral("Aplicar espelhado"), &TFrmMain::TemplateMirrorClick);
  templateItem(QStringLiteral("Renomear..."), &TFrmMain::TemplateRenameClick);
  templateItem(QStringLiteral("Atualizar com a lâmina atual"), &TFrmMain::TemplateUpdateClick);
  templateItem(QStringLiteral("Excluir"), &TFrmMain::TemplateDeleteClick);

  W.FSlotPopup = new TVYXContextMenu(&W);
  // A reference to the root item list, so the Add calls below build the top level of the frame
  // menu.
  TMenuItem& slot = W.FSlotPopup->Items();
  slot.Add(QStringLiteral("Editar foto..."), [&W](TMenuItem&) { W.Guarded([&W] { W.EditPhotoClick(); }); });
  slot.Add(QStringLiteral("Ver foto no tamanho real"),
           [&W](TMenuItem&) { W.Guarded([&W] { W.ViewSlotPhotoRealClick(); }); });
  slot.Add(QStringLiteral("Trocar posição"), [&W](TMenuItem&) { W.Guarded([&W] { W.SwapSlotPhotoClick(); }); });
  slot.Add(QStringLiteral("Limpar foto do quadro"), [&W](TMenuItem&) { W.Guarded([&W] { W.ClearSlotPhotoClick(); }); });
  // 0 for the left page and 1 for the right. FillPageClick treats 1 as right and any other value
  // as left.
  slot.Add(QStringLiteral("Preencher página esquerda"), [&W](TMenuItem&) { W.Guarded([&W] { W.FillPageClick(0); }); });
  slot.Add(QStringLiteral("Preencher página direita"), [&W](TMenuItem&) { W.Guarded([&W] { W.FillPageClick(1); }); });
  // Added with no handler, so it only serves as the parent of the three scope items below.
  TMenuItem* toBg = slot.Add(QStringLiteral("Definir foto como fundo"));
  // Counts 0, 1, 2 in the order of the captions, so each item's tag is its scope. One handler
  // serves all three and reads the tag from the item it receives. For example, "da lâmina inteira"
  // calls SlotToBackgroundClick(2).
  int scope = 0;
  for (const char* caption : {"da página esquerda", "da página direita", "da lâmina inteira"}) {
    TMenuItem* item = toBg->Add(QString::fromUtf8(caption), [&W](TMenuItem& AItem) {
      W.Guarded([&W, &AItem] { W.SlotToBackgroundClick(int(AItem.Tag())); });
    });
    item->SetTag(scope++);
  }
  slot.Add(QStringLiteral("-"));
  slot.Add(QStringLiteral("Remover cor de fundo"),
           [&W](TMenuItem&) { W.Guarded([&W] { W.RemoveBackgroundColorClick(); }); });
  slot.Add(QStringLiteral("Remover imagem de fundo"),
           [&W](TMenuItem&) { W.Guarded([&W] { W.RemoveBackgroundImageClick(); }); });

}

// Falls back in order. First comes the folder of the project's saved file, if that folder exists.
// For a project saved as /a/b/x.vyxa, that is /a/b. Next comes the Documents folder, if one is
// reported and exists, and finally the home folder. A null project, or one with no file name yet,
// skips the first step.
QString ProjectDialogFolder(const TAlbumProject* AProject) {
  if (AProject && !AProject->FileName().isEmpty()) {
    const QFileInfo folder(QFileInfo(AProject->FileName()).absolutePath());
    if (folder.isDir()) return folder.absoluteFilePath();
  }
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

void TMainWindowBuilder::BuildFileDialogs(TFrmMain& W) {
  // Qt's own dialogs (not the desktop's), so they behave alike everywhere.
  auto make = [&W](const QString& name, const QString& filter, QFileDialog::AcceptMode mode) {
    auto* dialog = new QFileDialog(&W);
    dialog->setObjectName(name);
    VYXPrepareFileDialog(*dialog);
    dialog->setNameFilter(filter);
    dialog->setAcceptMode(mode);
    // Save dialogs accept any name and open dialogs one existing file. Callers can still change
    // the mode afterwards, as the photo dialog does.
    dialog->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setDirectory(ProjectDialogFolder(nullptr));
    return dialog;
  };
  const QString projects = QStringLiteral("Projeto VYX (*.vyxa)");
  const QString images = QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp)");
  W.FDialogs.Open = make(QStringLiteral("FOpenDialog"), projects, QFileDialog::AcceptOpen);
  W.FDialogs.Save = make(QStringLiteral("FSaveDialog"), projects, QFileDialog::AcceptSave);
  // A name typed without extension gets ".vyxa" before the dialog checks
  // whether it would replace an existing file.
  W.FDialogs.Save->setDefaultSuffix(QStringLiteral("vyxa"));
  // Overrides the single-file mode set by make, so several photos can be picked at once.
  W.FDialogs.Photo = make(QStringLiteral("FPhotoDialog"), images, QFileDialog::AcceptOpen);
  W.FDialogs.Photo->setFileMode(QFileDialog::ExistingFiles);
  // Single existing image file. LoadGuideClick uses this dialog for the guide image and takes only
  // its first selected file.
  W.FDialogs.Background = make(QStringLiteral("FBackgroundDialog"), images, QFileDialog::AcceptOpen);
}

// The workspace starts hidden inside the client. The top and bottom bars have fixed heights (128
// and 110), and the left column is 220 wide. The centre takes all leftover space through stretch 1
// between the left column and the right panel. The window's event filter is installed on the left
// and bottom hosts; their strips are sized by setGeometry, not by layouts.
void TMainWindowBuilder::BuildWorkspace(TFrmMain& W) {
  W.FHosts.Workspace = MakePanel(W.FHosts.Client, Dark, QStringLiteral("FWorkspace"));
  W.FHosts.Client->layout()->addWidget(W.FHosts.Workspace);
  W.FHosts.Workspace->setVisible(false);
  auto* column = new QVBoxLayout(W.FHosts.Workspace);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  W.FHosts.Top = MakePanel(W.FHosts.Workspace, Dark2, QStringLiteral("FTop"));
  W.FHosts.Top->setFixedHeight(128);
  W.FHosts.Bottom = MakePanel(W.FHosts.Workspace, Dark2, QStringLiteral("FBottom"));
  W.FHosts.Bottom->setFixedHeight(110);
  W.FHosts.Left = MakePanel(W.FHosts.Workspace, Dark2, QStringLiteral("FLeft"));
  W.FHosts.Left->setFixedWidth(220);
  W.FRightParts.Panel = new TRightPanel(W.FHosts.Workspace);
  W.FHosts.Center = MakePanel(W.FHosts.Workspace, Dark, QStringLiteral("FCenter"));
  auto* middle = new QHBoxLayout;
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);
  middle->addWidget(W.FHosts.Left);
  middle->addWidget(W.FHosts.Center, 1);
  middle->addWidget(W.FRightParts.Panel);
  column->addWidget(W.FHosts.Top);
  column->addLayout(middle, 1);
  column->addWidget(W.FHosts.Bottom);
  W.FHosts.Left->installEventFilter(&W);
  W.FHosts.Bottom->installEventFilter(&W);

  // A repeating 50 ms timer, started at once and running as long as the window exists. Unlike the
  // other timers, it calls RightScrollSyncTick directly, not through Guarded.
  W.FRightParts.ScrollTimer = new QTimer(&W);
  W.FRightParts.ScrollTimer->setInterval(50);
  QObject::connect(W.FRightParts.ScrollTimer, &QTimer::timeout, &W, &TFrmMain::RightScrollSyncTick);
  W.FRightParts.ScrollTimer->start();
}

// A child of the top host, sized by hand to the host's rect. FormResized repeats this when the
// window changes size.
void TMainWindowBuilder::BuildTemplateStrip(TFrmMain& W) {
  W.FTemplateStrip = new TTemplateStrip(W.FHosts.Top, Dark2);
  W.FTemplateStrip->setGeometry(W.FHosts.Top->rect());
  W.FTemplateStrip->OnTemplateClick = [&W](TTemplateStrip&, QWidget& part) {
    W.Guarded([&] { W.TemplateClick(part); });
  };
  // Points the template popup at the part that was right-clicked before showing it at the given
  // point. The popup's commands run after this and can read that part.
  W.FTemplateStrip->OnTemplateMenu = [&W](TTemplateStrip&, QWidget& part, const QPoint& at) {
    W.FTemplatePopup->SetPopupComponent(&part);
    W.FTemplatePopup->PopUp(at.x(), at.y());
  };
  W.FHosts.Top->installEventFilter(&W);
}

// Command callbacks go through Guarded. The query callbacks (usage count, score, is-used) call the
// session directly and return its value. The selection callback also calls the window directly.
void TMainWindowBuilder::BuildPhotoColumn(TFrmMain& W) {
  W.FColumn.Widget = new TPhotoColumn(W.FHosts.Left);
  W.FColumn.Widget->setGeometry(W.FHosts.Left->rect());
  W.FColumn.Widget->OnImport = [&W](TPhotoColumn&) { W.Guarded([&W] { W.ImportPhotosClick(); }); };
  W.FColumn.Widget->OnFilterChange = [&W](TPhotoColumn&) { W.Guarded([&W] { W.PhotoFilterChange(); }); };
  W.FColumn.Widget->OnSelectPhoto = [&W](TPhotoColumn&, const QString& file) { W.PhotoThumbSelect(file); };
  W.FColumn.Widget->OnItemUsage = [&W](const QString& file) { return W.FSession.PhotoUsageCount(file); };
  W.FColumn.Widget->OnItemScore = [&W](const QString& file) { return W.FSession.PhotoScoreOf(file); };
  W.FColumn.Widget->OnDblClick = [&W](TPhotoColumn&) { W.Guarded([&W] { W.PhotoThumbDblClick(); }); };
  W.FColumn.Widget->OnAddPhoto = [&W](TPhotoColumn&) { W.Guarded([&W] { W.AddSelectedPhotoClick(); }); };
  W.FColumn.Widget->OnShowPhoto = [&W](TPhotoColumn&) { W.Guarded([&W] { W.ViewColumnPhotoRealClick(); }); };
  W.FColumn.Widget->OnRemovePhoto = [&W](TPhotoColumn&) { W.Guarded([&W] { W.RemovePhotoFromProjectClick(); }); };
  W.FColumn.Widget->OnPhotoIsUsed = [&W](int index) { return W.FSession.PhotoIsUsed(index); };
}

// The strip is sized to the bottom host before LayoutParts, so it arranges its parts for that
// size. WirePagesStrip then connects its events.
void TMainWindowBuilder::BuildPagesStrip(TFrmMain& W) {
  W.FPagesStrip = new TPagesStrip(W.FHosts.Bottom);
  W.FPagesStrip->setGeometry(W.FHosts.Bottom->rect());
  W.FPagesStrip->LayoutParts();
  WirePagesStrip(W);
}

void TMainWindowBuilder::BuildGuidedBar(TFrmMain& W) {
  W.FGuidedBar = new TGuidedBar(W.FHosts.Center);
  W.FGuidedBar->OnToggle = [&W](bool on) { W.Guarded([&W, on] { W.GuidedToggleChange(on); }); };
  W.FGuidedBar->OnSuggest = [&W] { W.Guarded([&W] { W.GuidedNewSuggestionClick(); }); };
  // The page number from the bar goes straight to FillPageClick, where 1 means the right page.
  W.FGuidedBar->OnFill = [&W](int page) { W.Guarded([&W, page] { W.FillPageClick(page); }); };
}

// The centre host's layout stacks the guided bar above the canvas, and stretch 1 gives the canvas
// the remaining height. This relies on BuildGuidedBar having run.
void TMainWindowBuilder::BuildCanvas(TFrmMain& W) {
  W.FCanvas = new TSpreadCanvas(W.FHosts.Center);
  W.FCanvas->setObjectName(QStringLiteral("FCanvas"));
  W.FCanvas->OnPaint = [&W](TSpreadCanvas&, QPainter& canvas) { W.CanvasPaint(canvas); };
  auto* layout = new QVBoxLayout(W.FHosts.Center);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(W.FGuidedBar);
  layout->addWidget(W.FCanvas, 1);

  // Single-shot with 250 ms. In Qt, start() on a running timer restarts its count, so FxCommitTick
  // runs once, 250 ms after the last start.
  W.FFxTimer = new QTimer(&W);
  W.FFxTimer->setInterval(250);
  W.FFxTimer->setSingleShot(true);
  QObject::connect(W.FFxTimer, &QTimer::timeout, &W, [&W] { W.Guarded([&W] { W.FxCommitTick(); }); });
  // A zero interval fires as soon as the event loop handles timers. Each start therefore runs
  // BuildNextPageThumbnail once, after the work already queued.
  W.FThumbnailTurn = new QTimer(&W);
  W.FThumbnailTurn->setInterval(0);
  W.FThumbnailTurn->setSingleShot(true);
  QObject::connect(W.FThumbnailTurn, &QTimer::timeout, &W,
                   [&W] { W.Guarded([&W] { W.BuildNextPageThumbnail(); }); });
  BuildCanvasGestures(W);
  WirePhotoDrop(W);
  WireBackgroundControls(W);
}

void TMainWindowBuilder::BuildSaveOverlay(TFrmMain& W) {
  // The overlay is a child of the client, so it can lie over both the start screen and the
  // workspace. It is also given the workspace and the menu bar.
  W.FBusy.Attach(new TProgressOverlay(W.FHosts.Client), W.FHosts.Workspace, W.menuBar());
}

// Strips placed with setGeometry do not follow their hosts by themselves, so each is resized here.
// The pages strip gets its new rect before LayoutParts and LayoutStatusLine use it. The cover
// preview is rebuilt only while the cover is shown and a project is open.
void TFrmMain::FormResized() {
  if (FStart) FStart->LayoutParts();
  if (FPagesStrip) {
    FPagesStrip->setGeometry(FHosts.Bottom->rect());
    FPagesStrip->LayoutParts();
    FPagesStrip->LayoutStatusLine();
  }
  if (FTemplateStrip) FTemplateStrip->setGeometry(FHosts.Top->rect());
  if (FRightParts.Panel) FRightParts.Panel->LayoutParts();
  // The column lays out its filter and its strip.
  if (FColumn.Widget) FColumn.Widget->setGeometry(FHosts.Left->rect());
  if (FSession.Edit().ViewingCover && FSession.Project()) BuildCoverPreview();
  if (FCanvas) FCanvas->update();
  if (FContextBar) FContextBar->Reposition();
}

// The status line at the top left of the pages strip.
QString TFrmMain::StatusText() const { return FPagesStrip ? FPagesStrip->StatusText() : QString(); }
