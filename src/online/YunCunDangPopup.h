#pragma once
// YunCunDangPopup: the cloud save. Upload and download of the four save
// parts for the stored account, with the account popup (random account,
// register, log in, log out) and the download confirmation as its children.
// Opened from the city's cloud-save button.
#include <string>

#include "scene/FeaturePopup.h"

namespace xiyou {

class CityHost;
struct FeatureContext;
class OnlineClient;
class TextField;

class YunCunDangPopup : public FeaturePopup {
public:
    YunCunDangPopup(FeatureContext& game, CityHost& host);

    FeaturePopup& zhangHao() { return *zhangHao_; }
    FeaturePopup& queRen() { return *queRen_; }

    void _on_btnYCDSC_pressed();
    void _on_btnYCDXZ_pressed();
    void _on_btnQR_pressed();
    void _on_btnZCZH_pressed();
    void _on_btnZCSJ_pressed();
    void _on_btnZCQueDing_pressed();
    void _on_btnZCDengLu_pressed();
    void _on_btnZCZhuXiao_pressed();
    void _on_btnYCDHuiFu_pressed();

protected:
    void opened() override;

private:
    void showControls(bool shown);
    // The status line: the stored account, or what to do without one.
    void showAccount();
    // The tips of the online client: the city's floating tip, and the
    // account popup's status line while it is open (the result replaces
    // the waiting text there).
    void connectTips();
    void openZhangHao();
    // The account of the fields, or nothing (and a tip) when it breaks the character rule.
    bool fieldsValid();
    OnlineClient& client();

    FeatureContext& game_;
    Button* btnYCDSC_ = nullptr;
    Button* btnYCDXZ_ = nullptr;
    Label* lblYCDXinXi_ = nullptr;
    Label* lblYCDTemp_ = nullptr;
    Label* lblZCZhuangTai_ = nullptr;
    FeaturePopup* zhangHao_ = nullptr;
    FeaturePopup* queRen_ = nullptr;
    TextField* txtZCID_ = nullptr;
    TextField* txtZCMM_ = nullptr;
    Button* btnZCQueDing_ = nullptr;
    Button* btnYCDHuiFu_ = nullptr;
    CityHost& host_;
};

}  // namespace xiyou
