/*
 * Looks up and applies the Chinese name and description a screen reader speaks for a control,
 * using a static table keyed by the top-level window's class name and the control's object name.
 * FindAccessibleText scans the table row by row. DescribeForAccessibility finds the window through
 * QWidget::window() and fills in only the texts the widget does not have yet. It must run after
 * the object name is set and once the control has a parent in its window; otherwise the lookup
 * uses the wrong keys and finds nothing.
 */
#include "windows/accessiblenames.h"

#include <QWidget>

#include <cstring>

namespace {

// One row of the table: which window, which control in it, and what is spoken for that control.
struct Entry {
    // Compared with std::strcmp against the class name from the window's meta-object, so it must
    // match that name exactly, including case.
    const char* window;
    // Compared with the control's QString object name through QLatin1String, so it must stay
    // ASCII. The same control name appears under several windows (cmbgrade, btnadd, btndelete),
    // which is why the window is part of the key.
    const char* control;
    // An empty name literal makes DescribeForAccessibility leave the accessible name alone and set
    // only the description.
    AccessibleText text;
};

// clang-format off
const Entry kEntries[] = {
    // The start screen.
    {"Tfrmsplash", "imgbg", {"背景图片", "开始界面的背景图片"}},
    {"Tfrmsplash", "txt_name", {"软件标题", "在系统设置里可以修改的启动标题"}},
    {"Tfrmsplash", "btnsystem", {"系统设置", "设置启动标题、年级和管理密码"}},
    {"Tfrmsplash", "btnset", {"试卷管理", "增加、改名或删除各年级的试卷"}},
    {"Tfrmsplash", "btntestmodify", {"试卷输入", "在试卷里增加、修改或删除题目"}},
    {"Tfrmsplash", "btnmimi", {"最小化", "把窗口最小化"}},
    {"Tfrmsplash", "btnexit", {"关闭", "退出本软件"}},
    {"Tfrmsplash", "lblgrade", {"年级选择", "下面的列表里选择年级"}},
    {"Tfrmsplash", "cmbgrade", {"年级选择", "选择要测试的年级"}},
    {"Tfrmsplash", "lblshijuan", {"试卷选择", "下面的列表里选择试卷"}},
    {"Tfrmsplash", "cmbshijuan", {"试卷选择", "选择这个年级里要做的试卷"}},
    {"Tfrmsplash", "lbltime", {"测试时间", "下面的列表里选择测试时间"}},
    {"Tfrmsplash", "cmbtime", {"测试时间", "选择测试的时间限制，或者不限制时间"}},
    {"Tfrmsplash", "btn_begin", {"计时开始", "用选好的试卷和时间开始测试"}},
    {"Tfrmsplash", "lblstate", {"使用帮助", "打开使用帮助"}},
    {"Tfrmsplash", "pnloptions", {"测试选项", "姓名、听算和小键盘"}},
    {"Tfrmsplash", "txt_temp", {"空白", "不用输入，键盘焦点停在这里"}},

    // The paper editor.
    {"TfrmBasicSet", "cmbgrade", {"年级", "选择要编辑的试卷所在的年级"}},
    {"TfrmBasicSet", "cmbshijuan", {"试卷", "选择要编辑的试卷"}},
    {"TfrmBasicSet", "btnprint", {"预览试卷", "预览试卷，也可以打印"}},
    {"TfrmBasicSet", "lbltal", {"", "试卷的题目数和当前题"}},
    {"TfrmBasicSet", "LVmodify", {"题目列表", "试卷的全部题目，选中一题可以修改或删除"}},
    {"TfrmBasicSet", "btnmodify", {"修改", "修改选中的题目"}},
    {"TfrmBasicSet", "btnadd", {"添加", "在试卷末尾添加新题目"}},
    {"TfrmBasicSet", "btnok", {"保存", "保存题目和答案"}},
    {"TfrmBasicSet", "btndelete", {"删除", "删除选中的题目"}},
    {"TfrmBasicSet", "cmbtype", {"题型", "一般运算题、分数线题或字母方程题"}},
    {"TfrmBasicSet", "chkdenghao", {"自动添加等号", "一般运算题保存时在题目后面加上等号"}},
    {"TfrmBasicSet", "chkauto", {"智能保存", "添加一般运算题时按回车键自动保存"}},
    {"TfrmBasicSet", "btnset", {"粘贴到题目", "把剪贴板里的文字粘贴到题目框"}},
    {"TfrmBasicSet", "txttimu", {"题目", "输入题目"}},
    {"TfrmBasicSet", "CnSpeedButton1", {"粘贴到答案", "把剪贴板里的文字粘贴到答案框"}},
    {"TfrmBasicSet", "txtdaan", {"答案", "输入答案"}},
    {"TfrmBasicSet", "txtfac3", {"整数部分", "分数答案的整数部分，结果是整数或小数时写在这里"}},
    {"TfrmBasicSet", "txtfac1", {"分子", "分数答案的分子"}},
    {"TfrmBasicSet", "txtfac2", {"分母", "分数答案的分母"}},
    {"TfrmBasicSet", "GridChar", {"数学符号", "点一个符号，把它插入题目"}},
    {"TfrmBasicSet", "SpeedButton2", {"插入分数线", "在题目里插入一道分数线"}},

    // System settings.
    {"Tfrmsystemset", "txt_AppName", {"启动标题", "开始界面上显示的标题"}},
    {"Tfrmsystemset", "btnappmodify", {"修改启动标题", "保存新的启动标题"}},
    {"Tfrmsystemset", "chkfull", {"启动软件时全屏", "下次启动时全屏显示"}},
    {"Tfrmsystemset", "lb_grade", {"年级列表", "已有的年级，选中一个可以改名或删除"}},
    {"Tfrmsystemset", "txt_grade_add", {"新年级名称", "输入要增加的年级名称"}},
    {"Tfrmsystemset", "btnadd", {"增加年级", "增加上面输入的年级"}},
    {"Tfrmsystemset", "txt_grade_cur", {"年级新名称", "输入选中年级的新名称"}},
    {"Tfrmsystemset", "btnsave", {"保存修改", "把选中的年级改成新名称"}},
    {"Tfrmsystemset", "btndelete", {"删除年级", "删除选中的年级和它的试卷"}},
    {"Tfrmsystemset", "chkpass", {"使用管理密码", "打开设置和试卷管理时要求输入密码"}},

    // Paper management.
    {"TfrmTestSet", "cmbgrade", {"年级", "选择要管理试卷的年级"}},
    {"TfrmTestSet", "lb_shijuan", {"试卷列表", "这个年级的试卷，选中一份可以改名或删除"}},
    {"TfrmTestSet", "txt_test_add", {"新试卷名称", "输入要增加的试卷名称"}},
    {"TfrmTestSet", "btnadd", {"增加试卷", "增加上面输入的试卷"}},
    {"TfrmTestSet", "txt_test_cur", {"试卷新名称", "输入选中试卷的新名称"}},
    {"TfrmTestSet", "btnsave", {"保存试卷", "把选中的试卷改成新名称"}},
    {"TfrmTestSet", "btndelete", {"删除试卷", "删除选中的试卷"}},
    {"TfrmTestSet", "btngenerate", {"自动出题", "按出题方案自动出题，或照一份试卷做变式卷"}},

    // The question generator.
    {"GeneratorWindow", "cmbgrade", {"年级", "新题目所在的年级"}},
    {"GeneratorWindow", "cmbpaper", {"加到试卷", "选择要添加题目的试卷"}},
    {"GeneratorWindow", "txtnewpaper", {"新试卷名", "保存为新试卷时用的名称"}},
    {"GeneratorWindow", "lstpresets", {"出题方案", "内置的和自己保存的出题方案，双击使用"}},
    {"GeneratorWindow", "txtpresetname", {"方案名称", "保存或改名时用的方案名称"}},
    {"GeneratorWindow", "btnusepreset", {"", "用选中的方案出题"}},
    {"GeneratorWindow", "btnsavepreset", {"", "把现在的题目要求保存为自己的方案"}},
    {"GeneratorWindow", "btnrenamepreset", {"", "把选中的自己的方案改成上面的名称"}},
    {"GeneratorWindow", "btndeletepreset", {"", "删除选中的自己的方案，内置方案不能删除"}},
    {"GeneratorWindow", "tblsections", {"题目的各部分", "每一部分的题型、题数和要求"}},
    {"GeneratorWindow", "btnaddsection", {"", "在试卷里增加一部分题目"}},
    {"GeneratorWindow", "btnremovesection", {"", "删除选中的这一部分题目"}},
    {"GeneratorWindow", "cmbkind", {"题型", "这一部分题目的题型"}},
    {"GeneratorWindow", "spncount", {"题数", "这一部分的题目数"}},
    {"GeneratorWindow", "spnlow1", {"第一个数最小", "第一个数的最小值"}},
    {"GeneratorWindow", "spnhigh1", {"第一个数最大", "第一个数的最大值"}},
    {"GeneratorWindow", "spnlow2", {"第二个数最小", "第二个数的最小值"}},
    {"GeneratorWindow", "spnhigh2", {"第二个数最大", "第二个数的最大值"}},
    {"GeneratorWindow", "chkresult", {"限制得数", "勾选后得数要在后面的范围里"}},
    {"GeneratorWindow", "spnrlow", {"得数最小", "得数的最小值"}},
    {"GeneratorWindow", "spnrhigh", {"得数最大", "得数的最大值"}},
    {"GeneratorWindow", "cmbcarry", {"进位或退位", "是否要有进位或退位"}},
    {"GeneratorWindow", "chkexact", {"只出整除", "除法题都能除尽"}},
    {"GeneratorWindow", "chktrivial", {"允许简单题", "允许加0、乘1这样的简单题"}},
    {"GeneratorWindow", "spnxlow", {"范围最小", "小数位数或分母的最小值"}},
    {"GeneratorWindow", "spnxhigh", {"范围最大", "小数位数或分母的最大值"}},
    {"GeneratorWindow", "cmbextra", {"其他要求", "这种题型的其他要求"}},
    {"GeneratorWindow", "txtseed", {"种子", "同一个种子会出同样的题目"}},
    {"GeneratorWindow", "btnregenerate", {"", "换一个种子重新出题"}},
    {"GeneratorWindow", "tblpreview", {"题目预览", "出好的题目和答案"}},
    {"GeneratorWindow", "cmbsource", {"变式卷的原试卷", "照着哪一份试卷做变式卷"}},
    {"GeneratorWindow", "btnvariant", {"", "照选中的试卷换数字出一份变式卷"}},
    {"GeneratorWindow", "btnappend", {"", "把预览里的题目添加到选中的试卷末尾"}},
    {"GeneratorWindow", "btnsavenew", {"", "把预览里的题目保存为一份新试卷"}},
    {"GeneratorWindow", "btnclose", {"关闭", "关闭自动出题"}},

    // 成绩记录.
    {"TfrmHistory", "datefrom", {"开始日期", "只看这一天以后的测试"}},
    {"TfrmHistory", "dateto", {"结束日期", "只看这一天以前的测试"}},
    {"TfrmHistory", "LVtests", {"测试列表", "每次测试的日期、姓名、年级、试卷、题数、对题、正确率和用时，双击查看题目"}},
    {"TfrmHistory", "txtnewname", {"新姓名", "给选中的同学改名，或者并到另一个同学"}},

    // The login window.
    {"Tfrmset", "imgclosedef", {"背景图片", "登录窗口的背景"}},
    {"Tfrmset", "Image1", {"锁图标", "要输入管理密码才能进入"}},
    {"Tfrmset", "txtword", {"管理密码", "输入管理密码"}},
    {"Tfrmset", "BitBtn2", {"修改密码", "修改管理密码"}},
    {"Tfrmset", "btnbegin", {"", "密码正确时打开要进入的管理窗口"}},

    // The password change.
    {"Tfrmpass", "imgclosedef", {"背景图片", "修改密码窗口的背景"}},
    {"Tfrmpass", "txtword", {"原密码", "输入原来的管理密码"}},
    {"Tfrmpass", "txtnew1", {"新密码", "输入新的管理密码"}},
    {"Tfrmpass", "txtnew2", {"确认新密码", "再输入一次新的管理密码"}},
    {"Tfrmpass", "btnnotfull", {"确定修改", "保存新的管理密码"}},
    {"Tfrmpass", "BitBtn1", {"返回", "不修改密码，回到登录窗口"}},

    // The test room.
    {"Tfrmtest", "imgbg", {"背景图片", "考场的背景图片，可以换肤"}},
    {"Tfrmtest", "lblstate", {"", "第几题，共几题"}},
    {"Tfrmtest", "btnquit", {"返回", "返回选题界面"}},
    {"Tfrmtest", "btnface", {"换肤", "换一张背景图片"}},
    {"Tfrmtest", "btnexit", {"退出", "退出本软件"}},
    {"Tfrmtest", "lbl_show", {"", "当前的题目，测试结束后是成绩"}},
    {"Tfrmtest", "txtkey", {"答案", "输入答案，按回车键进入下一题"}},
    {"Tfrmtest", "edit3", {"整数部分", "带分数的整数部分"}},
    {"Tfrmtest", "edit1", {"分子", "分数答案的分子"}},
    {"Tfrmtest", "edit2", {"分母", "分数答案的分母"}},
    {"Tfrmtest", "shpfac", {"分数线", "分子和分母之间的分数线"}},
    {"Tfrmtest", "btn_next", {"下一题", "交上答案，进入下一题"}},
    {"Tfrmtest", "btnshow", {"做题情况", "查看每道题的答案和对错"}},
    {"Tfrmtest", "btnback", {"返回", "返回选题界面"}},
    {"Tfrmtest", "pro_time", {"时间进度", "限时测试时是剩余时间，不限时是做到第几题"}},
    {"Tfrmtest", "lblprograss", {"", "剩余时间或已用时间"}},
    {"Tfrmtest", "lblclose", {"关闭", "关闭做题情况"}},
    {"Tfrmtest", "LVmodify", {"做题情况列表", "每道题的题目、正确答案、我的答案和对错"}},
    {"Tfrmtest", "lbltimu", {"", "选中的题目"}},
    {"Tfrmtest", "lbldaan", {"", "选中题目的正确答案"}},
    {"Tfrmtest", "lblmykey", {"", "我给的答案"}},
};
// clang-format on

} // namespace

// Returns a pointer into the static table, so it stays valid for the whole run and must never be
// freed. For example, ("Tfrmtest", "txtdaan") gives null because txtdaan is listed only under
// TfrmBasicSet.
const AccessibleText* FindAccessibleText(const char* windowClass, const QString& control)
{
    // This is a linear scan and the first match wins. If a pair were listed twice, the later row
    // would never be used.
    for (const Entry& e : kEntries) {
        // The window class is checked first with a cheap byte comparison, and the object name is
        // compared only when the window matches. windowClass must not be null.
        if (std::strcmp(e.window, windowClass) == 0 && control == QLatin1String(e.control))
            return &e.text;
    }
    // No row for this pair, so the caller leaves the control as it is.
    return nullptr;
}

// Does nothing for objects that are not widgets or that have no table row. It may be called again
// for the same control, because texts that are already set are kept.
void DescribeForAccessibility(QObject* control)
{
    // Objects that are not widgets, such as a button group passed to NameControls, carry no
    // accessible text and are skipped.
    auto* widget = qobject_cast<QWidget*>(control);
    if (!widget)
        return;
    // window() walks up to the top-level widget, so a control inside a panel or frame is still
    // found under its window's class. className() gives the most derived class that has Q_OBJECT,
    // so a window class without that macro reports its base class and finds no rows.
    const AccessibleText* text = FindAccessibleText(widget->window()->metaObject()->className(), widget->objectName());
    // No entry, so any texts the code has set stay as they are.
    if (!text)
        return;
    // A name the code has already set wins. An empty literal (first character '\0') means the
    // control's own caption serves as its name. For example, TfrmBasicSet/lbltal gets only its
    // description.
    if (widget->accessibleName().isEmpty() && *text->name)
        widget->setAccessibleName(QString::fromUtf8(text->name));
    // The table literals hold UTF-8 Chinese text, hence fromUtf8 rather than fromLatin1.
    if (widget->accessibleDescription().isEmpty())
        widget->setAccessibleDescription(QString::fromUtf8(text->description));
}
