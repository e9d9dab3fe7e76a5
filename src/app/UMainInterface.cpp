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
  QPalette pal = AMenu->palette();
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) pal.setColor(role, ToQColor(Dark2));
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) pal.setColor(role, ToQColor(Silver));
  VYXSetDisabledLook(pal);
  pal.setColor(QPalette::Highlight, QColor(0x4A, 0x46, 0x46));
  pal.setColor(QPalette::HighlightedText, Qt::white);
  AMenu->setPalette(pal);
}

}  // namespace

void TFrmMain::BuildInterface() {
  BuildMainMenu();
  BuildSlotMenu();
  BuildFileDialogs();

  // The window's client area: the start screen or the workspace fills it, the
  // save overlay floats above both.
  FHosts.Client = MakePanel(nullptr, Dark, QStringLiteral("FClient"));
  auto* clientLayout = new QVBoxLayout(FHosts.Client);
  clientLayout->setContentsMargins(0, 0, 0, 0);
  clientLayout->setSpacing(0);
  setCentralWidget(FHosts.Client);

  BuildStartScreen();
  BuildWorkspace();
  BuildRightPanel();
  BuildTemplateStrip();
  BuildPhotoColumn();
  BuildPagesStrip();
  BuildGuidedBar();
  BuildCanvas();
  BuildContextBar();
  BuildSaveOverlay();
  UpdateMenuForProject(false);
}

QAction* TFrmMain::AddMenuAction(QMenu* AMenu, const QString& ACaption, const char* AHandlerName,
                                 std::function<void()> AHandler) {
  QAction* item = AMenu->addAction(ACaption);
  item->setObjectName(QString::fromLatin1(AHandlerName));
  if (AHandler)
    connect(item, &QAction::triggered, this, [this, AHandler] { Guarded(AHandler); });
  else
    item->setEnabled(false);  // its command is not part of the program yet
  return item;
}

void TFrmMain::BuildMainMenu() {
  QMenuBar* bar = menuBar();
  bar->setNativeMenuBar(false);
  SetMenuColors(bar);
  auto top = [&](const QString& caption, bool projectOnly) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(caption);
    SetMenuColors(menu);
    if (projectOnly) MarkFull(menu->menuAction());
    return menu;
  };
  auto line = [&](QMenu* menu, bool projectOnly) {
    QAction* sep = menu->addSeparator();
    if (projectOnly) MarkFull(sep);
  };

  QMenu* file = top(QStringLiteral("Arquivo"), false);
  AddMenuAction(file, QStringLiteral("Novo projeto"), "NewProjectClick", [this] { NewProjectClick(); });
  AddMenuAction(file, QStringLiteral("Abrir projeto"), "OpenProjectClick", [this] { OpenProjectClick(); });
  MarkFull(AddMenuAction(file, QStringLiteral("Salvar"), "SaveProjectClick", [this] { SaveProjectClick(); }));
  MarkFull(AddMenuAction(file, QStringLiteral("Salvar como..."), "SaveProjectAsClick",
                         [this] { SaveProjectAsClick(); }));
  line(file, true);
  FMenu.CloseProject =
      AddMenuAction(file, QStringLiteral("Fechar projeto"), "CloseProjectClick", [this] { CloseProjectClick(); });
  FMenu.CloseProject->setEnabled(false);
  MarkFull(FMenu.CloseProject);
  line(file, false);
  FMenu.Recent = file->addMenu(QStringLiteral("Projetos recentes"));
  FMenu.Recent->setObjectName(QStringLiteral("FRecentMenu"));
  SetMenuColors(FMenu.Recent);
  line(file, false);
  MarkFull(AddMenuAction(file, QStringLiteral("Verificar álbum..."), "VerifyAlbumClick", [this] { VerifyAlbumClick(); }));
  QMenu* exportMenu = file->addMenu(QStringLiteral("Exportar"));
  SetMenuColors(exportMenu);
  MarkFull(exportMenu->menuAction());
  AddMenuAction(exportMenu, QStringLiteral("JPG / PDF..."), "ExportJpgClick", [this] { ExportJpgClick(); });
  line(file, true);
  AddMenuAction(file, QStringLiteral("Sair"), "ExitClick", [this] { ExitClick(); });

  QMenu* edit = top(QStringLiteral("Editar"), true);
  AddMenuAction(edit, QStringLiteral("Duplicar\tCtrl+D"), "DuplicateSlotClick", [this] { DuplicateSlotClick(); });
  edit->addSeparator();
  FMenu.RotateLeft = AddMenuAction(edit, QStringLiteral("Girar foto 90° à esquerda"), "RotateSlotPhotoLeftClick",
                                      [this] { RotateSlotPhotoLeftClick(); });
  FMenu.RotateRight = AddMenuAction(edit, QStringLiteral("Girar foto 90° à direita"), "RotateSlotPhotoRightClick",
                                       [this] { RotateSlotPhotoRightClick(); });
  // Enabled from the selection each time the menu opens.
  FMenu.RotateLeft->setEnabled(false);
  FMenu.RotateRight->setEnabled(false);
  connect(edit, &QMenu::aboutToShow, this, [this] { Guarded([this] { EditMenuPopup(); }); });
  edit->addSeparator();
  AddMenuAction(edit, QStringLiteral("Limpar lâmina"), "ClearSpreadClick", [this] { ClearSpreadClick(); });
  AddMenuAction(edit, QStringLiteral("Espaçar fotos..."), "SpacerBtnClick", [this] { SpacerBtnClick(); });

  // The view flags start on, with their check marks set.
  FSession.Edit().ShowSafeArea = FSession.Edit().ShowFold = FSession.Edit().ShowRulers = FSession.Edit().ShowCutLine = FSession.Edit().ShowSnap = true;
  QMenu* view = top(QStringLiteral("Exibir"), true);
  auto viewItem = [&](const QString& caption, int tag) {
    QAction* item = AddMenuAction(view, caption, "ViewToggleClick", [] {});
    item->setCheckable(true);
    item->setChecked(true);
    item->setData(tag);
    connect(item, &QAction::toggled, this, [this, item] { ViewToggleClick(item); });
    return item;
  };
  FMenu.SafeArea = viewItem(QStringLiteral("Área segura"), 0);
  FMenu.Fold = viewItem(QStringLiteral("Dobra central"), 1);
  FMenu.Rulers = viewItem(QStringLiteral("Réguas"), 2);
  FMenu.CutLine = viewItem(QStringLiteral("Linha de corte"), 3);
  FMenu.Snap = viewItem(QStringLiteral("Magnetismo"), 4);

  QMenu* insert = top(QStringLiteral("Inserir"), true);
  AddMenuAction(insert, QStringLiteral("Quadro vazio"), "AddEmptySlotClick", [this] { AddEmptySlotClick(); });
  insert->addSeparator();
  // The object items tell their kind by their data.
  for (const auto& item : {std::pair{QStringLiteral("Imagem / PNG..."), sokImage},
                           std::pair{QStringLiteral("Texto"), sokText},
                           std::pair{QStringLiteral("Gradiente linear"), sokGradient}}) {
    const TSpreadObjectKind kind = item.second;
    AddMenuAction(insert, item.first, "InsertObjPopupClick", [this, kind] { InsertObjPopupClick(kind); })
        ->setData(int(kind));
  }

  QMenu* project = top(QStringLiteral("Projeto"), true);
  AddMenuAction(project, QStringLiteral("Propriedades do Projeto..."), "ProjectPropertiesClick",
                [this] { ProjectPropertiesClick(); });

  QMenu* templates = top(QStringLiteral("Templates"), true);
  AddMenuAction(templates, QStringLiteral("Montagem automática"), "AutoLayoutClick", [this] { AutoLayoutClick(); });
  // The item checks itself before its handler reads the check mark.
  FMenu.Guided = AddMenuAction(templates, QStringLiteral("Montagem guiada (modo)"), "GuidedModeToggle",
                                  [this] { GuidedModeToggle(); });
  FMenu.Guided->setCheckable(true);
  FMenu.GuidedSuggest = AddMenuAction(templates, QStringLiteral("Nova sugestão de montagem\tCtrl+Shift+G"),
                                     "GuidedNewSuggestionClick", [this] { GuidedNewSuggestionClick(); });
  templates->addSeparator();
  AddMenuAction(templates, QStringLiteral("Carregar imagem-guia..."), "LoadGuideClick", [this] { LoadGuideClick(); });
  AddMenuAction(templates, QStringLiteral("Detectar quadros"), "DetectGuideClick", [this] { DetectGuideClick(); });
  AddMenuAction(templates, QStringLiteral("Remover imagem-guia"), "RemoveGuideClick", [this] { RemoveGuideClick(); });
  templates->addSeparator();
  AddMenuAction(templates, QStringLiteral("Salvar lâmina como template..."), "SaveTemplateClick",
                [this] { SaveTemplateClick(); });

  QMenu* photos = top(QStringLiteral("Fotos"), true);
  AddMenuAction(photos, QStringLiteral("Incluir fotos no projeto...\tCtrl+I"), "ImportPhotosClick",
                [this] { ImportPhotosClick(); });
  photos->addSeparator();
  AddMenuAction(photos, QStringLiteral("Organizar fotos..."), "OrganizePhotosClick",
                [this] { OrganizePhotosClick(); });

  QMenu* settings = top(QStringLiteral("Configurações"), false);
  AddMenuAction(settings, QStringLiteral("Perfil e identidade..."), "StudioLogoClick", [this] { StudioLogoClick(); });
  settings->addSeparator();
  FMenu.LearnPrefs = AddMenuAction(settings, QStringLiteral("Aprender minhas preferências de diagramação"),
                                      "LearnPrefsToggle", [this] { LearnPrefsToggle(); });
  FMenu.LearnPrefs->setCheckable(true);

  QMenu* help = top(QStringLiteral("Ajuda"), false);
  AddMenuAction(help, QStringLiteral("Atalhos de teclado"), "ShortcutsClick", [this] { ShortcutsClick(); });
}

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

void TFrmMain::BuildSlotMenu() {
  // The context menus of the templates, the canvas frames and the page cards.
  FTemplatePopup = new TVYXContextMenu(this);
  FTemplatePopup->setObjectName(QStringLiteral("FTemplatePopup"));
  const auto templateItem = [this](const QString& caption, void (TFrmMain::*command)()) {
    FTemplatePopup->Items().Add(caption,
                                [this, command](TMenuItem&) { Guarded([this, command] { (this->*command)(); }); });
  };
  templateItem(QStringLiteral("Aplicar espelhado"), &TFrmMain::TemplateMirrorClick);
  templateItem(QStringLiteral("Renomear..."), &TFrmMain::TemplateRenameClick);
  templateItem(QStringLiteral("Atualizar com a lâmina atual"), &TFrmMain::TemplateUpdateClick);
  templateItem(QStringLiteral("Excluir"), &TFrmMain::TemplateDeleteClick);

  FSlotPopup = new TVYXContextMenu(this);
  TMenuItem& slot = FSlotPopup->Items();
  slot.Add(QStringLiteral("Editar foto..."), [this](TMenuItem&) { Guarded([this] { EditPhotoClick(); }); });
  slot.Add(QStringLiteral("Ver foto no tamanho real"), [this](TMenuItem&) { Guarded([this] { ViewSlotPhotoRealClick(); }); });
  slot.Add(QStringLiteral("Trocar posição"), [this](TMenuItem&) { Guarded([this] { SwapSlotPhotoClick(); }); });
  slot.Add(QStringLiteral("Limpar foto do quadro"), [this](TMenuItem&) { Guarded([this] { ClearSlotPhotoClick(); }); });
  slot.Add(QStringLiteral("Preencher página esquerda"), [this](TMenuItem&) { Guarded([this] { FillPageClick(0); }); });
  slot.Add(QStringLiteral("Preencher página direita"), [this](TMenuItem&) { Guarded([this] { FillPageClick(1); }); });
  TMenuItem* toBg = slot.Add(QStringLiteral("Definir foto como fundo"));
  int scope = 0;
  for (const char* caption : {"da página esquerda", "da página direita", "da lâmina inteira"}) {
    TMenuItem* item = toBg->Add(QString::fromUtf8(caption), [this](TMenuItem& AItem) {
      Guarded([this, &AItem] { SlotToBackgroundClick(int(AItem.Tag())); });
    });
    item->SetTag(scope++);
  }
  slot.Add(QStringLiteral("-"));
  slot.Add(QStringLiteral("Remover cor de fundo"),
           [this](TMenuItem&) { Guarded([this] { RemoveBackgroundColorClick(); }); });
  slot.Add(QStringLiteral("Remover imagem de fundo"),
           [this](TMenuItem&) { Guarded([this] { RemoveBackgroundImageClick(); }); });

}

QString ProjectDialogFolder(const TAlbumProject* AProject) {
  if (AProject && !AProject->FileName().isEmpty()) {
    const QFileInfo folder(QFileInfo(AProject->FileName()).absolutePath());
    if (folder.isDir()) return folder.absoluteFilePath();
  }
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

void TFrmMain::BuildFileDialogs() {
  // Qt's own dialogs (not the desktop's), so they behave alike everywhere.
  auto make = [this](const QString& name, const QString& filter, QFileDialog::AcceptMode mode) {
    auto* dialog = new QFileDialog(this);
    dialog->setObjectName(name);
    VYXPrepareFileDialog(*dialog);
    dialog->setNameFilter(filter);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setDirectory(ProjectDialogFolder(nullptr));
    return dialog;
  };
  const QString projects = QStringLiteral("Projeto VYX (*.vyxa)");
  const QString images = QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp)");
  FDialogs.Open = make(QStringLiteral("FOpenDialog"), projects, QFileDialog::AcceptOpen);
  FDialogs.Save = make(QStringLiteral("FSaveDialog"), projects, QFileDialog::AcceptSave);
  // A name typed without extension gets ".vyxa" before the dialog checks
  // whether it would replace an existing file.
  FDialogs.Save->setDefaultSuffix(QStringLiteral("vyxa"));
  FDialogs.Photo = make(QStringLiteral("FPhotoDialog"), images, QFileDialog::AcceptOpen);
  FDialogs.Photo->setFileMode(QFileDialog::ExistingFiles);
  FDialogs.Background = make(QStringLiteral("FBackgroundDialog"), images, QFileDialog::AcceptOpen);
}

void TFrmMain::BuildWorkspace() {
  FHosts.Workspace = MakePanel(FHosts.Client, Dark, QStringLiteral("FWorkspace"));
  FHosts.Client->layout()->addWidget(FHosts.Workspace);
  FHosts.Workspace->setVisible(false);
  auto* column = new QVBoxLayout(FHosts.Workspace);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  FHosts.Top = MakePanel(FHosts.Workspace, Dark2, QStringLiteral("FTop"));
  FHosts.Top->setFixedHeight(128);
  FHosts.Bottom = MakePanel(FHosts.Workspace, Dark2, QStringLiteral("FBottom"));
  FHosts.Bottom->setFixedHeight(110);
  FHosts.Left = MakePanel(FHosts.Workspace, Dark2, QStringLiteral("FLeft"));
  FHosts.Left->setFixedWidth(220);
  FRightPanel = new TRightPanel(FHosts.Workspace);
  FHosts.Center = MakePanel(FHosts.Workspace, Dark, QStringLiteral("FCenter"));
  auto* middle = new QHBoxLayout;
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);
  middle->addWidget(FHosts.Left);
  middle->addWidget(FHosts.Center, 1);
  middle->addWidget(FRightPanel);
  column->addWidget(FHosts.Top);
  column->addLayout(middle, 1);
  column->addWidget(FHosts.Bottom);
  FHosts.Left->installEventFilter(this);
  FHosts.Bottom->installEventFilter(this);

  FRightScrollTimer = new QTimer(this);
  FRightScrollTimer->setInterval(50);
  connect(FRightScrollTimer, &QTimer::timeout, this, &TFrmMain::RightScrollSyncTick);
  FRightScrollTimer->start();
}

void TFrmMain::BuildTemplateStrip() {
  FTemplateStrip = new TTemplateStrip(FHosts.Top, Dark2);
  FTemplateStrip->setGeometry(FHosts.Top->rect());
  FTemplateStrip->OnTemplateClick = [this](TTemplateStrip&, QWidget& part) { Guarded([&] { TemplateClick(part); }); };
  FTemplateStrip->OnTemplateMenu = [this](TTemplateStrip&, QWidget& part, const QPoint& at) {
    FTemplatePopup->SetPopupComponent(&part);
    FTemplatePopup->PopUp(at.x(), at.y());
  };
  FHosts.Top->installEventFilter(this);
}

void TFrmMain::BuildPhotoColumn() {
  FPhotoColumn = new TPhotoColumn(FHosts.Left);
  FPhotoColumn->setGeometry(FHosts.Left->rect());
  FPhotoColumn->OnImport = [this](TPhotoColumn&) { Guarded([this] { ImportPhotosClick(); }); };
  FPhotoColumn->OnFilterChange = [this](TPhotoColumn&) { Guarded([this] { PhotoFilterChange(); }); };
  FPhotoColumn->OnSelectPhoto = [this](TPhotoColumn&, const QString& file) { PhotoThumbSelect(file); };
  FPhotoColumn->OnItemUsage = [this](const QString& file) { return FSession.PhotoUsageCount(file); };
  FPhotoColumn->OnItemScore = [this](const QString& file) { return FSession.PhotoScoreOf(file); };
  FPhotoColumn->OnDblClick = [this](TPhotoColumn&) { Guarded([this] { PhotoThumbDblClick(); }); };
  FPhotoColumn->OnAddPhoto = [this](TPhotoColumn&) { Guarded([this] { AddSelectedPhotoClick(); }); };
  FPhotoColumn->OnShowPhoto = [this](TPhotoColumn&) { Guarded([this] { ViewColumnPhotoRealClick(); }); };
  FPhotoColumn->OnRemovePhoto = [this](TPhotoColumn&) { Guarded([this] { RemovePhotoFromProjectClick(); }); };
  FPhotoColumn->OnPhotoIsUsed = [this](int index) { return FSession.PhotoIsUsed(index); };
}

void TFrmMain::BuildPagesStrip() {
  FPagesStrip = new TPagesStrip(FHosts.Bottom);
  FPagesStrip->setGeometry(FHosts.Bottom->rect());
  FPagesStrip->LayoutParts();
  WirePagesStrip();
}

void TFrmMain::BuildGuidedBar() {
  FGuidedBar = new TGuidedBar(FHosts.Center);
  FGuidedBar->OnToggle = [this](bool on) { Guarded([this, on] { GuidedToggleChange(on); }); };
  FGuidedBar->OnSuggest = [this] { Guarded([this] { GuidedNewSuggestionClick(); }); };
  FGuidedBar->OnFill = [this](int page) { Guarded([this, page] { FillPageClick(page); }); };
}

void TFrmMain::BuildCanvas() {
  FCanvas = new TSpreadCanvas(FHosts.Center);
  FCanvas->setObjectName(QStringLiteral("FCanvas"));
  FCanvas->OnPaint = [this](TSpreadCanvas&, QPainter& canvas) { CanvasPaint(canvas); };
  auto* layout = new QVBoxLayout(FHosts.Center);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FGuidedBar);
  layout->addWidget(FCanvas, 1);

  FFxTimer = new QTimer(this);
  FFxTimer->setInterval(250);
  FFxTimer->setSingleShot(true);
  connect(FFxTimer, &QTimer::timeout, this, [this] { Guarded([this] { FxCommitTick(); }); });
  FSlotHintTimer = new QTimer(this);
  FSlotHintTimer->setInterval(2600);
  FSlotHintTimer->setSingleShot(true);
  BuildCanvasGestures();
  WirePhotoDrop();
  WireBackgroundControls();
}

void TFrmMain::BuildSaveOverlay() {
  FSaveProgress = new TProgressOverlay(FHosts.Client);
}

void TFrmMain::FormResized() {
  if (FStart) FStart->LayoutParts();
  if (FPagesStrip) {
    FPagesStrip->setGeometry(FHosts.Bottom->rect());
    FPagesStrip->LayoutParts();
    LayoutStatusLine();
  }
  if (FTemplateStrip) FTemplateStrip->setGeometry(FHosts.Top->rect());
  if (FRightPanel) FRightPanel->LayoutParts();
  // The column lays out its filter and its strip.
  if (FPhotoColumn) FPhotoColumn->setGeometry(FHosts.Left->rect());
  if (FSession.Edit().ViewingCover && FSession.Project()) BuildCoverPreview();
  if (FCanvas) FCanvas->update();
  ContextBarReposition();
}

void TFrmMain::LayoutStatusLine() {
  if (FPagesStrip) FPagesStrip->LayoutStatusLine();
}

void TFrmMain::ClearStatusLine() { FPagesStrip->SetStatusText(PagesStatusHeading); }

QString TFrmMain::StatusText() const { return FPagesStrip ? FPagesStrip->StatusText() : QString(); }
